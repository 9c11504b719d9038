// Playing through the page windows: choosing, confirming, closed questions,
// pages shown again, keyboard choices, the window system's close and a
// whole game from the main window's board.

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleHints>
#include <QTest>
#include <QWindow>
#include <memory>

#include "../support/effect_recorder.h"
#include "../support/prompt_at_once.h"
#include "expected_pages.h"
#include "rules/question_bank.h"
#include "screens/form1.h"
#include "screens/page_windows.h"
#include "screens/place_window.h"

using rules::AnswerFlagValue;

namespace {

int RightOf(int n) {
    return rules::QuestionBank[static_cast<std::size_t>(n)].RightOption;
}
int WrongOf(int n) {
    return RightOf(n) % 4 + 1;
}
int PageOf(int n) {
    return rules::PageOfQuestion(n);
}
int SlotOf(int n) {
    return (n - 1) % 3;
}

// The page windows on their own, with stand-ins for the main window and
// its winnings figure, which it writes when a page says that a question was
// confirmed.
struct Game {
    rules::Module1 state;
    QWidget mainWindow;
    QLabel figure;
    screens::PageWindows pages{mainWindow, state, [this] {
                                   figure.setText(QString::fromStdU16String(state.WinningsText()));
                               }};

    forms::Form& Page(int page) { return *pages.Page(page); }
    forms::Form& Show(int page) {
        pages.ShowPage(page);
        return Page(page);
    }
    expected::Names Names(int n) { return expected::SlotNames(PageOf(n), SlotOf(n)); }
    QRadioButton& Option(int n, int position) {
        return *Page(PageOf(n)).ControlAs<QRadioButton>(
            Names(n).options[static_cast<std::size_t>(position - 1)]);
    }
    QPushButton& Ok(int n) { return *Page(PageOf(n)).ControlAs<QPushButton>(Names(n).ok); }
    QWidget& Frame(int n) { return *Page(PageOf(n)).Control(Names(n).frame); }
    void Choose(int n, int position) {
        QRadioButton& option = Option(n, position);
        QTest::mouseClick(&option, Qt::LeftButton, {}, QPoint(8, option.height() / 2));
    }
    void Confirm(int n) { QTest::mouseClick(&Ok(n), Qt::LeftButton); }
    int Checked(int n) {
        for (int p = 1; p <= 4; ++p) {
            if (Option(n, p).isChecked()) {
                return p;
            }
        }
        return 0;
    }
    bool IsOpen(int n) { return Frame(n).isEnabled() && Ok(n).isEnabled(); }
};

// A press and a release at one place of a widget, stamped with a time in
// milliseconds, as the window system delivers them.
void ClickAt(QWidget& widget, QPoint place, quint64 time) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, QPointF(place), QPointF(widget.mapToGlobal(place)), Qt::LeftButton,
                          held, {});
        event.setTimestamp(time);
        QApplication::sendEvent(&widget, &event);
    }
}

// The control of one kind in a window that lies under a point of the screen.
template <typename Control>
Control* ControlUnder(QWidget& window, QPoint screenPoint) {
    for (Control* control : window.findChildren<Control*>()) {
        if (control->isVisible() && control->rect().contains(control->mapFromGlobal(screenPoint))) {
            return control;
        }
    }
    return nullptr;
}

AnswerFlagValue FlagFor(int n, int position) {
    return position == RightOf(n) ? AnswerFlagValue::One : AnswerFlagValue::Zero;
}

}  // namespace

class PagePlayTest : public QObject {
    Q_OBJECT

  private slots:
    void wholeGameFromTheBoard();
    void confirmWithoutChoice();
    void choicesThenConfirm_data();
    void choicesThenConfirm();
    void confirmOrder_data();
    void confirmOrder();
    void closedQuestionStaysClosed();
    void confirmThroughAnotherCell();
    void shownAgainKeepsChoices();
    void firstShowingHasNoChoice_data();
    void firstShowingHasNoChoice();
    void keyboardChoiceRecords();
    void windowSystemCloseKeepsPage();
    void doubleClickStaysInItsWindow_data();
    void doubleClickStaysInItsWindow();
};

// Every cell clicked on the board, the right option of every question
// chosen and confirmed: the main window shows the whole prize ladder.
void PagePlayTest::wholeGameFromTheBoard() {
    rules::Module1 state;
    screens::Form1 form1(state,
                         testing_support::AnsweredAtOnce(
                             [](const rules::Text&, const rules::Text&) { return rules::Text(); }));
    form1.Show();
    form1.Control("Frame1")->show();  // the board, as after an admission
    auto& figure = *form1.ControlAs<QLabel>("Lbl1");
    std::int32_t sum = 0;
    for (int n = 1; n <= rules::MainGameQuestions; ++n) {
        QWidget* cell = form1.Control("Label" + std::to_string(n));
        QTest::mouseClick(cell, Qt::LeftButton);
        QVERIFY(cell->isHidden());
        forms::Form* page = form1.Pages().Page(PageOf(n));
        QVERIFY(page && page->isVisible());
        QCOMPARE(page->windowHandle()->transientParent(), form1.windowHandle());
        const expected::Names names = expected::SlotNames(PageOf(n), SlotOf(n));
        auto* right =
            page->ControlAs<QRadioButton>(names.options[static_cast<std::size_t>(RightOf(n) - 1)]);
        QTest::mouseClick(right, Qt::LeftButton, {}, QPoint(8, right->height() / 2));
        QTest::mouseClick(page->Control(names.ok), Qt::LeftButton);
        sum += rules::PrizeLadder(n);
        QVERIFY(!page->isVisible());
        QCOMPARE(figure.text(), QString::number(sum));
    }
    QCOMPARE(figure.text(), QStringLiteral("1047600"));
    QCOMPARE(state.Winnings, 1047600);
}

// OK before any choice closes the question, pays nothing and still writes
// the unchanged sum into the figure.
void PagePlayTest::confirmWithoutChoice() {
    Game game;
    game.state.Winnings = 700;
    game.figure.setText(QStringLiteral("stale"));
    forms::Form& page = game.Show(3);
    game.Confirm(4);
    QCOMPARE(game.state.Winnings, 700);
    QCOMPARE(game.figure.text(), QStringLiteral("700"));
    QVERIFY(!page.isVisible());
    QVERIFY(!game.Frame(4).isEnabled());
    QVERIFY(!game.Ok(4).isEnabled());
    QVERIFY(game.IsOpen(5) && game.IsOpen(6));
}

void PagePlayTest::choicesThenConfirm_data() {
    QTest::addColumn<int>("question");
    QTest::addColumn<QString>("choices");  // R: the right option, W: a wrong one
    QTest::addColumn<int>("gain");
    QTest::newRow("right") << 1 << "R" << 100;
    QTest::newRow("wrong") << 1 << "W" << 0;
    QTest::newRow("right then wrong") << 7 << "RW" << 0;
    QTest::newRow("wrong then right") << 7 << "WR" << 500;
    QTest::newRow("right twice") << 13 << "RR" << 1000;
    // Pages whose questions pay different prizes.
    QTest::newRow("22 on Form9") << 22 << "R" << 2000;
    QTest::newRow("23 on Form9") << 23 << "R" << 2000;
    QTest::newRow("24 on Form9") << 24 << "WR" << 16000;
    QTest::newRow("28 on Form11") << 28 << "R" << 16000;
    QTest::newRow("29 on Form11") << 29 << "R" << 32000;
    QTest::newRow("32 on Form12") << 32 << "R" << 32000;
    QTest::newRow("33 on Form12") << 33 << "R" << 64000;
    QTest::newRow("37 on Form14") << 37 << "R" << 64000;
    QTest::newRow("39 on Form14") << 39 << "R" << 100000;
    QTest::newRow("42 on Form15") << 42 << "WWR" << 100000;
}

void PagePlayTest::choicesThenConfirm() {
    QFETCH(int, question);
    QFETCH(QString, choices);
    QFETCH(int, gain);
    Game game;
    game.Show(PageOf(question));
    for (const QChar choice : choices) {
        const int position = choice == QLatin1Char('R') ? RightOf(question) : WrongOf(question);
        game.Choose(question, position);
        QCOMPARE(game.state.AnswerFlag[static_cast<std::size_t>(question)],
                 FlagFor(question, position));
    }
    game.Confirm(question);
    QCOMPARE(game.state.Winnings, gain);
    QCOMPARE(game.figure.text(), QString::number(gain));
}

// On every page and in every slot: once confirmed, a question's options
// keep their selection and its OK button does nothing more, while the
// page's later questions stay open.
void PagePlayTest::confirmOrder_data() {
    QTest::addColumn<int>("question");
    for (const int question : {1, 5, 9, 24, 31, 41}) {
        QTest::addRow("%d", question) << question;
    }
}

// An OK button's steps in their order, the right option chosen so that
// the sum and its figure change: the prize, the figure on the main window,
// the question's frame, the page, and last the button itself.
void PagePlayTest::confirmOrder() {
    QFETCH(int, question);
    Game game;
    game.Show(PageOf(question));
    game.Choose(question, RightOf(question));
    const expected::Names names = game.Names(question);
    const QString page = QStringLiteral("Form%1").arg(PageOf(question));
    const QString frame = page + QLatin1Char('.') + QString::fromStdString(names.frame);
    const QString ok = page + QLatin1Char('.') + QString::fromStdString(names.ok);
    EffectRecorder recorder({page, frame, ok});
    recorder.Probe(QStringLiteral("winnings"),
                   [&game] { return QString::number(game.state.Winnings); });
    recorder.Probe(QStringLiteral("text Lbl1"), [&game] { return game.figure.text(); });
    recorder.Start();
    game.Confirm(question);
    const QString prize = QString::number(rules::PrizeLadder(question));
    QCOMPARE(recorder.Stop(),
             QStringList({QStringLiteral("winnings ") + prize, QStringLiteral("text Lbl1 ") + prize,
                          QStringLiteral("disable ") + frame, QStringLiteral("hide ") + page,
                          QStringLiteral("disable ") + ok}));
}

void PagePlayTest::closedQuestionStaysClosed() {
    Game game;
    for (int n = 1; n <= rules::MainGameQuestions; ++n) {
        game.Show(PageOf(n));
        game.Choose(n, WrongOf(n));
        game.Confirm(n);
        const std::int32_t sum = game.state.Winnings;
        forms::Form& page = game.Show(PageOf(n));
        QVERIFY(!game.IsOpen(n));
        for (int p = 1; p <= 4; ++p) {
            game.Choose(n, p);
        }
        QCOMPARE(game.Checked(n), WrongOf(n));
        QCOMPARE(game.state.AnswerFlag[static_cast<std::size_t>(n)], AnswerFlagValue::Zero);
        game.Confirm(n);
        QCOMPARE(game.state.Winnings, sum);
        QVERIFY(page.isVisible());
        for (int later = n + 1; SlotOf(later) != 0 && later <= rules::MainGameQuestions; ++later) {
            QVERIFY(game.IsOpen(later));
        }
    }
    QCOMPARE(game.state.Winnings, 0);
}

// Cell 1 opens Form2; confirming question 2 there closes question 2 only,
// and cell 2 later shows the page with question 2 closed.
void PagePlayTest::confirmThroughAnotherCell() {
    rules::Module1 state;
    screens::Form1 form1(state,
                         testing_support::AnsweredAtOnce(
                             [](const rules::Text&, const rules::Text&) { return rules::Text(); }));
    form1.Show();
    form1.Control("Frame1")->show();
    QTest::mouseClick(form1.Control("Label1"), Qt::LeftButton);
    forms::Form& page = *form1.Pages().Page(2);
    QVERIFY(page.isVisible());
    auto* right = page.ControlAs<QRadioButton>(
        expected::SlotNames(2, 1).options[static_cast<std::size_t>(RightOf(2) - 1)]);
    QTest::mouseClick(right, Qt::LeftButton, {}, QPoint(8, right->height() / 2));
    QTest::mouseClick(page.Control("Command2"), Qt::LeftButton);
    QVERIFY(!page.isVisible());
    QCOMPARE(form1.ControlAs<QLabel>("Lbl1")->text(), QStringLiteral("100"));
    QVERIFY(!page.Control("Frame2")->isEnabled());
    QVERIFY(page.Control("Frame1")->isEnabled() && page.Control("Command1")->isEnabled());
    QVERIFY(form1.Control("Label1")->isHidden());
    QVERIFY(!form1.Control("Label2")->isHidden());

    QTest::mouseClick(form1.Control("Label2"), Qt::LeftButton);
    QVERIFY(page.isVisible());
    QVERIFY(!page.Control("Frame2")->isEnabled() && !page.Control("Command2")->isEnabled());
    QVERIFY(right->isChecked());
    QVERIFY(form1.Control("Label2")->isHidden());
}

// A page hidden by one OK button shows again as it was left, at the same place.
void PagePlayTest::shownAgainKeepsChoices() {
    Game game;
    forms::Form& page = game.Show(6);
    const QPoint place = page.pos();
    game.Choose(13, 2);
    game.Choose(14, 3);
    game.Confirm(15);
    QVERIFY(!page.isVisible());
    game.Show(6);
    QCOMPARE(page.pos(), place);
    QCOMPARE(game.Checked(13), 2);
    QCOMPARE(game.Checked(14), 3);
    QCOMPARE(game.Checked(15), 0);
    QCOMPARE(game.state.AnswerFlag[13], FlagFor(13, 2));
    QCOMPARE(game.state.AnswerFlag[14], FlagFor(14, 3));
    QVERIFY(game.IsOpen(13) && game.IsOpen(14) && !game.IsOpen(15));
}

void PagePlayTest::firstShowingHasNoChoice_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("firstFocus");
    for (int page = rules::FirstPage; page <= rules::LastPage; ++page) {
        const char* first = page == 2 ? "Option1" : page == 4 || page == 5 ? "Option5" : "Option16";
        QTest::addRow("Form%d", page) << page << QString::fromLatin1(first);
    }
}

// A page first shown is placed by the common rule, has the keyboard focus on the first option of
// its tab order, and neither that focus nor anything else has chosen an option.
void PagePlayTest::firstShowingHasNoChoice() {
    QFETCH(int, page);
    QFETCH(QString, firstFocus);
    Game game;
    forms::Form& form = game.Show(page);
    const screens::Placement place = screens::PlacementFor(
        forms::ScreenWidth(), forms::ScreenHeight(), form.Width(), form.Height());
    QCOMPARE(form.Left(), place.left);
    QCOMPARE(form.Top(), place.top);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), firstFocus);
    for (int slot = 0; slot < 3; ++slot) {
        const int n = expected::QuestionOf(page, slot);
        QCOMPARE(game.Checked(n), 0);
        QVERIFY(game.IsOpen(n));
        QCOMPARE(game.state.AnswerFlag[static_cast<std::size_t>(n)], AnswerFlagValue::Unset);
    }
}

// Space on an option and the arrow keys, which move to the neighbour and
// select it, record the choice just as the mouse does.
void PagePlayTest::keyboardChoiceRecords() {
    Game game;
    forms::Form& page = game.Show(2);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    const int right = RightOf(1);
    const int start = right == 1 ? 2 : right - 1;
    const Qt::Key towardsRight = right == 1 ? Qt::Key_Left : Qt::Key_Right;
    const Qt::Key awayFromRight = right == 1 ? Qt::Key_Right : Qt::Key_Left;

    game.Option(1, start).setFocus();
    QTest::keyClick(&game.Option(1, start), Qt::Key_Space);
    QCOMPARE(game.Checked(1), start);
    QCOMPARE(game.state.AnswerFlag[1], AnswerFlagValue::Zero);

    QTest::keyClick(QApplication::focusWidget(), towardsRight);
    QCOMPARE(QApplication::focusWidget(), &game.Option(1, right));
    QCOMPARE(game.Checked(1), right);
    QCOMPARE(game.state.AnswerFlag[1], AnswerFlagValue::One);

    QTest::keyClick(QApplication::focusWidget(), awayFromRight);
    QCOMPARE(game.Checked(1), start);
    QCOMPARE(game.state.AnswerFlag[1], AnswerFlagValue::Zero);
    QCOMPARE(game.state.AnswerFlag[2], AnswerFlagValue::Unset);
}

// The window system's close command leaves the page on screen with its
// choices; only unloading at the program's end closes it.
void PagePlayTest::windowSystemCloseKeepsPage() {
    Game game;
    forms::Form& page = game.Show(2);
    game.Show(5);
    game.Show(2);
    game.Choose(1, WrongOf(1));
    QCloseEvent fromWindowSystem;
    QApplication::sendEvent(page.windowHandle(), &fromWindowSystem);
    QVERIFY(page.isVisible());
    QVERIFY(!page.close());
    QVERIFY(page.isVisible());
    QCOMPARE(game.Checked(1), WrongOf(1));
    QCOMPARE(game.state.AnswerFlag[1], AnswerFlagValue::Zero);
    QVERIFY(game.IsOpen(1) && game.IsOpen(2) && game.IsOpen(3));

    game.pages.UnloadAll();
    QVERIFY(!page.isVisible());
    QVERIFY(!game.Page(5).isVisible());
    QCOMPARE(game.pages.Page(3), nullptr);
}

void PagePlayTest::doubleClickStaysInItsWindow_data() {
    QTest::addColumn<bool>("fromCell");
    QTest::addColumn<bool>("secondPressSoon");
    QTest::newRow("cell, double click") << true << true;
    QTest::newRow("cell, two slow clicks") << true << false;
    QTest::newRow("OK, double click") << false << true;
    QTest::newRow("OK, two slow clicks") << false << false;
}

// Cell 21 lies under the top OK button of its page. A double click on the
// cell opens the page and leaves the question open; a double click on the
// OK button closes its question and leaves the cell that the hidden page
// uncovers. Two clicks further apart than a double click act as two clicks.
void PagePlayTest::doubleClickStaysInItsWindow() {
    QFETCH(bool, fromCell);
    QFETCH(bool, secondPressSoon);
    const auto interval =
        static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    const quint64 gap = secondPressSoon ? interval / 4 : interval * 2;
    quint64 time = 1'000'000'000;
    rules::Module1 state;
    screens::Form1 form1(state,
                         testing_support::AnsweredAtOnce(
                             [](const rules::Text&, const rules::Text&) { return rules::Text(); }));
    form1.Show();
    QWidget& board = *form1.Control("Frame1");
    board.show();

    if (fromCell) {
        QWidget& cell = *form1.Control("Label21");
        const QPoint onCell = cell.mapToGlobal(cell.rect().center());
        ClickAt(cell, cell.rect().center(), time);
        forms::Form& page = *form1.Pages().Page(PageOf(21));
        QVERIFY(page.isVisible());
        auto* ok = ControlUnder<QPushButton>(page, onCell);
        QCOMPARE(ok, page.ControlAs<QPushButton>("Command1"));
        ClickAt(*ok, ok->mapFromGlobal(onCell), time + gap);
        QCOMPARE(page.isVisible(), secondPressSoon);
        QCOMPARE(ok->isEnabled(), secondPressSoon);
    } else {
        ClickAt(*form1.Control("Label19"), QPoint(1, 1), time);
        forms::Form& page = *form1.Pages().Page(PageOf(19));
        auto& ok = *page.ControlAs<QPushButton>("Command1");
        const QPoint onOk = ok.mapToGlobal(ok.rect().center());
        ClickAt(ok, ok.rect().center(), time += interval * 2);
        QVERIFY(!page.isVisible());
        auto* cell = ControlUnder<QLabel>(board, onOk);
        QCOMPARE(cell, form1.ControlAs<QLabel>("Label21"));
        ClickAt(*cell, cell->mapFromGlobal(onOk), time + gap);
        QCOMPARE(cell->isVisible(), secondPressSoon);
        QCOMPARE(page.isVisible(), !secondPressSoon);
    }
}

int main(int argc, char** argv) {
    return RunPagesTest<PagePlayTest>(argc, argv);
}

#include "page_play_test.moc"
