// Input as the window system delivers it on a busy machine: clicks and keys
// queued for a window while the program was busy, and handled only after
// the state they were aimed at has changed. A click or key acts only on a
// control the player can see: visible, enabled, in a shown window that no
// shown page covers.

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleHints>
#include <QTest>
#include <memory>
#include <string>

#include "../support/prompt_at_once.h"
#include "forms/forms_runtime.h"
#include "rules/qualifying_round.h"
#include "rules/question_bank.h"
#include "screens/form1.h"
#include "tests/robustness/window_system_input.h"

using robustness::Deliver;
using robustness::PostClick;
using robustness::PostClickOn;
using robustness::PostKey;
using rules::AnswerFlagValue;

namespace {

// An admitted player in front of the board.
struct Game {
    rules::Module1 state;
    int asked = 0;
    screens::Form1 form1{
        state, testing_support::AnsweredAtOnce([this](const rules::Text&, const rules::Text&) {
            const int k = asked++ % (rules::QualifyingQuestions + 1);
            return k == 0 ? rules::Text(u"Иван")
                          : rules::Text(rules::QualifyingTable[std::size_t(k - 1)].ExpectedReply);
        })};
    robustness::InputClock clock;

    Game() {
        form1.Show();
        // The player starts once the window is on the screen.
        if (!QTest::qWaitForWindowExposed(&form1)) {
            qFatal("the main window never came up");
        }
        static_cast<QPushButton*>(form1.Control("Command1"))->click();
        asked = 0;
        Deliver();
    }
    QWidget& Cell(int n) { return *form1.Control("Label" + std::to_string(n)); }
    forms::Form* Page(int k) { return form1.Pages().Page(k); }
    QWidget& Ok(int k, int slot) { return *Page(k)->Control("Command" + std::to_string(slot)); }
    int ShownPages() {
        int shown = 0;
        for (int k = rules::FirstPage; k <= rules::LastPage; ++k) {
            shown += Page(k) != nullptr && Page(k)->isVisible() ? 1 : 0;
        }
        return shown;
    }
    int ClosedOn(int k) {
        int closed = 0;
        for (int slot = 1; slot <= 3; ++slot) {
            closed += Ok(k, slot).isEnabled() ? 0 : 1;
        }
        return closed;
    }
    // A cell clicked when nothing else is queued, as a player on an idle machine.
    forms::Form& Open(int cell) {
        PostClickOn(Cell(cell), clock);
        Deliver();
        forms::Form& page = *Page(rules::PageOfQuestion(cell));
        if (!QTest::qWaitForWindowActive(&page)) {
            qFatal("the page never took the activation");
        }
        return page;
    }
};

}  // namespace

class QueuedInput : public QObject {
    Q_OBJECT

  private slots:
    // The three OK buttons of a page clicked while the program was busy:
    // the first confirms its question and hides the page, the others find
    // it hidden and do nothing. The page stays playable from its cells.
    void okBurst_data() {
        QTest::addColumn<int>("cell");
        QTest::addColumn<QList<int>>("oks");
        QTest::newRow("Form2, OK1 OK2 OK3") << 1 << QList<int>{1, 2, 3};
        QTest::newRow("Form15, OK3 OK1 OK2") << 42 << QList<int>{3, 1, 2};
        QTest::newRow("Form4, OK2 twice") << 8 << QList<int>{2, 2};
    }
    void okBurst() {
        QFETCH(int, cell);
        QFETCH(QList<int>, oks);
        Game game;
        const int k = rules::PageOfQuestion(cell);
        forms::Form& page = game.Open(cell);
        QVERIFY(page.isVisible());
        for (const int slot : oks) {
            PostClickOn(game.Ok(k, slot), game.clock);
        }
        Deliver();
        QVERIFY(!page.isVisible());
        QCOMPARE(game.ClosedOn(k), 1);
        QVERIFY(!game.Ok(k, oks.first()).isEnabled());
        // Another cell of the page shows it with two open questions.
        const int other = cell == 3 * (k - 2) + 1 ? cell + 1 : 3 * (k - 2) + 1;
        game.Open(other);
        QVERIFY(page.isVisible());
        QCOMPARE(game.ClosedOn(k), 1);
    }

    // Cells clicked in a row while busy: the first shows its page, which
    // covers the board; the others are not removed and show nothing.
    void cellBurst() {
        Game game;
        for (const int cell : {1, 4, 7}) {
            PostClickOn(game.Cell(cell), game.clock);
        }
        Deliver();
        QCOMPARE(game.ShownPages(), 1);
        QVERIFY(game.Page(2) != nullptr && game.Page(2)->isVisible());
        QVERIFY(!game.Cell(1).isVisible());
        QVERIFY(game.Cell(4).isVisible());
        QVERIFY(game.Cell(7).isVisible());
    }

    // A cell, then a click where an option of its page is about to appear:
    // the second click was aimed at the board (cell 11 lies there), which
    // the page now covers, so it neither removes cell 11 nor chooses.
    void cellThenWhereThePageWillBe() {
        Game game;
        QWidget& cell11 = game.Cell(11);
        PostClickOn(game.Cell(1), game.clock);
        PostClickOn(cell11, game.clock);
        Deliver();
        QCOMPARE(game.ShownPages(), 1);
        forms::Form& page = *game.Page(2);
        QVERIFY(page.isVisible());
        QVERIFY(cell11.isVisible());
        QVERIFY(game.Page(rules::PageOfQuestion(11)) == nullptr);
        for (int n = 1; n <= 3; ++n) {
            QCOMPARE(game.state.AnswerFlag[std::size_t(n)], AnswerFlagValue::Unset);
        }
    }

    // Keys struck while a page hides, or aimed at the covered main window
    // (a window manager's window switch gives it the keyboard): none of them
    // chooses, confirms or starts a round.
    void keyStorm_data() {
        QTest::addColumn<bool>("atMainWindow");
        QTest::newRow("at the page as it hides") << false;
        QTest::newRow("at the covered main window") << true;
    }
    void keyStorm() {
        QFETCH(bool, atMainWindow);
        Game game;
        forms::Form& page = game.Open(4);
        if (atMainWindow) {
            game.form1.Control("Command1")->setFocus();
        } else {
            PostClickOn(game.Ok(3, 1), game.clock);
        }
        QWidget& target = atMainWindow ? static_cast<QWidget&>(game.form1) : page;
        for (int i = 0; i < 6; ++i) {
            for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Right, Qt::Key_Tab, Qt::Key_Space,
                                      Qt::Key_Return, Qt::Key_Down, Qt::Key_Enter}) {
                PostKey(target, key, game.clock);
            }
        }
        Deliver();
        QCOMPARE(game.asked, 0);
        QCOMPARE(page.isVisible(), atMainWindow);
        QCOMPARE(game.ClosedOn(3), atMainWindow ? 0 : 1);
        for (int n = 5; n <= 6; ++n) {
            QCOMPARE(game.state.AnswerFlag[std::size_t(n)], AnswerFlagValue::Unset);
        }
    }

    // A shown page takes the activation and the keyboard; activating the
    // main window while the page covers it hands the activation back.
    void activationFollowsThePage() {
        Game game;
        QTRY_COMPARE(QApplication::activeWindow(), &game.form1);
        forms::Form& page = game.Open(10);
        QTRY_COMPARE(QApplication::activeWindow(), &page);
        QVERIFY(page.isAncestorOf(QApplication::focusWidget()));
        game.form1.activateWindow();
        QCoreApplication::processEvents();
        QTRY_COMPARE(QApplication::activeWindow(), &page);
    }

    // The second press of a double click is dropped when it lands in another
    // window than the first, also when the first window has gone (a prompt
    // closed by the first click) or the second appeared in between.
    void doubleClickAcrossWindows_data() {
        QTest::addColumn<bool>("firstWindowGone");
        QTest::newRow("first window destroyed") << true;
        QTest::newRow("second window appeared") << false;
    }
    void doubleClickAcrossWindows() {
        QFETCH(bool, firstWindowGone);
        Game game;
        const auto interval =
            static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        QWidget& start = *game.form1.Control("Command1");
        const QPoint onStart = start.mapToGlobal(start.rect().center());
        auto window = std::make_unique<QPushButton>(QStringLiteral("x"));
        window->setGeometry(QRect(onStart - QPoint(20, 20), QSize(40, 40)));
        int windowClicks = 0;
        connect(window.get(), &QPushButton::clicked, [&windowClicks] { ++windowClicks; });
        const quint64 first = 5'000'000;
        if (firstWindowGone) {
            window->show();
            SendClick(*window, window->mapFromGlobal(onStart), first);
            window.reset();
            SendClick(start, start.mapFromGlobal(onStart), first + interval / 4);
            QCOMPARE(game.asked, 0);
        } else {
            SendClick(*game.form1.Control("Frame2"),
                      game.form1.Control("Frame2")->mapFromGlobal(onStart + QPoint(0, 60)), first);
            window->move(window->pos() + QPoint(0, 60));
            window->show();
            SendClick(*window, window->rect().center(), first + interval / 4);
            QCOMPARE(windowClicks, 0);
        }
    }

  private:
    static void SendClick(QWidget& widget, QPoint place, quint64 time) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, QPointF(place), QPointF(widget.mapToGlobal(place)),
                              Qt::LeftButton, held, {});
            event.setTimestamp(time);
            QApplication::sendEvent(&widget, &event);
        }
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    forms::PrepareApplication(app);
    QueuedInput test;
    return QTest::qExec(&test, argc, argv);
}

#include "queued_input.moc"
