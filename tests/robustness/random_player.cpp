// A random player on the real windows. Seeded and reproducible, it does
// thousands of things a player can do at each moment (rounds with mixed
// replies, cells, options by mouse and keyboard, OK buttons) and after each
// one checks the game against a model of its own: winnings, answer flags,
// closed questions, removed cells, the one shown page and the verdict.
//
// ctest runs a few fixed seeds. A long run by hand:
//   QUORVANE_SEED=12345 QUORVANE_ACTIONS=200000 build/tests/robustness/random_player

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <array>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../support/prompt_at_once.h"
#include "forms/forms_runtime.h"
#include "rules/qualifying_round.h"
#include "rules/question_bank.h"
#include "screens/form1.h"
#include "tests/robustness/hostile_texts.h"

namespace {

using rules::AnswerFlagValue;
using rules::Text;

// Cells and questions share one numbering that starts at 1, so the arrays sized Cells + 1 below
// are indexed directly by question number and their entry 0 stays unused.
constexpr int Cells = rules::MainGameQuestions;
constexpr int Pages = rules::LastPage - rules::FirstPage + 1;

// Each page holds three consecutive questions, counted from the first page. The first page's top
// slot is question 1; the bottom slot of the page after it is 3 * 1 + 2 + 1 = 6. This must stay
// the inverse of rules::PageOfQuestion, because ClickCell goes from question to page and the page
// actions go back.
int QuestionOf(int page, int slot) {
    return 3 * (page - rules::FirstPage) + slot + 1;
}

// Design names of the controls of a question's slot (0 top, 1 middle, 2 bottom).
std::string FrameName(int slot) {
    return "Frame" + std::to_string(slot + 1);
}
std::string OkName(int slot) {
    return "Command" + std::to_string(slot + 1);
}
// Position counts a question's options from 1 to 4, the numbering RightOption is compared with in
// Choose.
std::string OptionName(int page, int slot, int position) {
    static constexpr std::array<int, 3> Last{17, 9, 13};
    // Design numbers run against the position, except in the first page's top slot. There
    // positions 1 to 4 are Option1 to Option4; on other pages the top slot gives 17 - 1 = 16 down
    // to 13. On every page the middle slot gives 8 down to 5 and the bottom slot 12 down to 9.
    const int number = page == rules::FirstPage && slot == 0
                           ? position
                           : Last[static_cast<std::size_t>(slot)] - position;
    return "Option" + std::to_string(number);
}

QString ToQString(const Text& text) {
    return QString::fromStdU16String(text);
}

// What the game should show, kept apart from the game itself.
struct Model {
    // Survives further qualifying rounds: StartRound never touches the winnings, flags, closed
    // questions or hidden cells, so a round that altered any of them would show up as a difference
    // in Check.
    std::int32_t winnings = 0;
    // Follows the current choice, not the confirmed one: it changes with each new selection and is
    // frozen once the question closes.
    std::array<AnswerFlagValue, Cells + 1> flag{};
    std::array<bool, Cells + 1> closed{};
    std::array<int, Cells + 1> selection{};  // 0: none, else the checked position
    std::array<bool, Cells + 1> cellHidden{};
    // Indexed by page number, not by an offset from the first page. Once true it stays true for
    // the run, since a hidden page is kept and shown again for its other cells.
    std::array<bool, rules::LastPage + 1> pageCreated{};
    // 0 means that no page is shown. Act chooses between page actions and main window actions by
    // this value alone.
    int shownPage = 0;
    bool boardShown = false;
    // Only ever switched on within a run. A refusal sets it, and a later admission brings the
    // board back without clearing it.
    bool farewellShown = false;
    Text name;
    QString greeting;
    QString sentence;

    // Empty braces would give the enumerator whose value is zero, whichever that is, so the
    // unanswered state is filled in by name.
    Model() { flag.fill(AnswerFlagValue::Unset); }
};

// Plays and keeps the model in step. An action sends events to the real widgets and then writes
// the effect it expects into m_model, worked out from the rules tables; Check compares the two
// afterwards. PressKeyOnPage is the exception, as it reads the page to learn what the key did.
class Player {
  public:
    explicit Player(unsigned seed) : m_seed(seed), m_random(seed) { NewRun(); }

    // Does one random action; returns an empty string or the broken rule.
    QString Step(int number) {
        // Taken before the action, so that Check can tell a drop caused by this very step. NewRun
        // sets it to 0 again, otherwise a restart after a game with winnings would count as a
        // decrease.
        m_previousWinnings = m_state->Winnings;
        const QString action = Act();
        // Let the windows lay out and paint what the action changed.
        QCoreApplication::processEvents();
        const QString fault = Check();
        if (fault.isEmpty()) {
            return {};
        }
        // The seed and the action number are what is needed to replay the run up to the failing
        // step.
        return QString("seed %1, action %2 (%3): %4").arg(m_seed).arg(number).arg(action, fault);
    }

    int Runs() const { return m_runs; }
    int Rounds() const { return m_rounds; }
    int Confirmed() const { return m_confirmed; }
    int KeyboardChoices() const { return m_keyboardChoices; }
    int KeyboardConfirms() const { return m_keyboardConfirms; }

  private:
    // A fresh program: new state, new main window, nothing shown but it.
    void NewRun() {
        // The window goes first because it works on the state object it was given; replacing
        // m_state while the old window lived would leave that window with a dangling reference.
        m_form1.reset();
        m_state = std::make_unique<rules::Module1>();
        m_form1 = std::make_unique<screens::Form1>(
            *m_state, testing_support::AnsweredAtOnce([this](const Text& title, const Text& text) {
                return Ask(title, text);
            }));
        m_form1->Show();
        m_model = Model();
        // Measured after Show and before any name has been entered, as the reference Check uses to
        // see that no name moves the label or resizes the window.
        m_lbl4Geometry = Label("Lbl4")->geometry();
        m_windowSize = m_form1->size();
        m_previousWinnings = 0;
        ++m_runs;
    }

    // Hands out the queued replies in order and records each title. A prompt too many gets an
    // empty text instead of failing here; the extra title then makes the count in StartRound
    // wrong, which is where it is reported.
    Text Ask(const Text& title, const Text&) {
        m_titles.push_back(title);
        if (m_replies.empty()) {
            return {};
        }
        Text reply = m_replies.front();
        m_replies.erase(m_replies.begin());
        return reply;
    }

    QLabel* Label(const char* name) const { return m_form1->ControlAs<QLabel>(name); }
    QWidget* Cell(int n) const { return m_form1->Control("Label" + std::to_string(n)); }
    forms::Form* Page(int k) const { return m_form1->Pages().Page(k); }

    // Uniform over 0 to count - 1, so count must be at least 1. All randomness comes from
    // m_random: adding, removing or reordering a draw changes everything a given seed does
    // afterwards.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_random); }

    QString Act() {
        // A shown page covers the board, so only page actions are possible. Of ten rolls, 0 to 5
        // click an option, 6 and 7 an OK button, 8 and 9 press a key.
        if (m_model.shownPage != 0) {
            const int roll = Pick(10);
            if (roll < 6) {
                return ClickOption();
            }
            if (roll < 8) {
                return ClickOk();
            }
            return PressKeyOnPage();
        }
        std::vector<int> cells;
        for (int n = 1; n <= Cells; ++n) {
            // isVisible is also false when a parent is hidden, so the list is empty while the
            // board is hidden, even if cells remain. The next test therefore needs boardShown to
            // tell a finished game from a player who is not admitted.
            if (Cell(n)->isVisible()) {
                cells.push_back(n);
            }
        }
        if (m_model.boardShown && cells.empty()) {
            // Everything played: the player leaves, and a new run starts.
            return ExitAndRestart();
        }
        // With cells left, roll 0 starts a round by keyboard, 1 by mouse, 2 and 3 click a removed
        // cell's place, and the other sixteen click a cell. Without a board every roll starts a
        // round, so the player keeps trying until admitted.
        const int roll = Pick(20);
        if (cells.empty() || roll < 2) {
            return StartRound(roll == 0);
        }
        if (roll < 4) {
            return ClickWhereACellWas();
        }
        return ClickCell(cells[static_cast<std::size_t>(Pick(static_cast<int>(cells.size())))]);
    }

    // A qualifying round with replies mixing right ones, wrong ones, Cancel
    // and hostile texts; by the start button's mouse click or by keyboard.
    QString StartRound(bool byKeyboard) {
        // Built once per process, because making the full list also makes its huge texts. The
        // limit keeps the 10 000 character entry and drops those of 1 000 000 and 800 000
        // characters, which would slow thousands of actions.
        static const std::vector<robustness::HostileText> hostile = [] {
            std::vector<robustness::HostileText> texts;
            // The temporary list lives until the loop ends, so its elements can be bound by
            // reference and moved out.
            for (robustness::HostileText& t : robustness::HostileTexts()) {
                if (t.text.size() <= 10'000) {
                    texts.push_back(std::move(t));
                }
            }
            return texts;
        }();
        // One share is drawn per round. Over twenty questions they average about 1, 4, 5, 10 and
        // 19 right replies, which spreads the scores widely; independent even odds would cluster
        // them around 10.
        static constexpr std::array<double, 5> RightShares{0.05, 0.2, 0.25, 0.5, 0.95};
        const double right = RightShares[static_cast<std::size_t>(Pick(5))];

        m_replies.clear();
        m_titles.clear();
        const Text name = Chance(0.5)
                              ? hostile[static_cast<std::size_t>(Pick(int(hostile.size())))].text
                              : Text(u"Иван");
        m_replies.push_back(name);
        int score = 0;
        for (int k = 1; k <= rules::QualifyingQuestions; ++k) {
            const Text expected(
                rules::QualifyingTable[static_cast<std::size_t>(k - 1)].ExpectedReply);
            Text reply;
            if (Chance(right)) {
                reply = expected;
            } else {
                switch (Pick(3)) {
                    case 0:
                        // A right answer with one space added must count as wrong; a game that
                        // trimmed replies would score higher than the model.
                        reply = expected + u" ";
                        break;
                    case 1:
                        reply = hostile[static_cast<std::size_t>(Pick(int(hostile.size())))].text;
                        break;
                    default:
                        break;  // Cancel
                }
            }
            // Judged by comparison, not by the branch taken, so a hostile text that happens to
            // equal the answer still counts.
            score += reply == expected ? 1 : 0;
            m_replies.push_back(reply);
        }

        if (byKeyboard) {
            // Command1 is the one control of the main window that takes the focus.
            QTest::keyClick(m_form1.get(), Qt::Key_Tab);
            // Read after the Tab, since that key may have moved the focus. With no focus widget
            // the window itself gets the Space.
            QWidget* focus = m_form1->focusWidget();
            QTest::keyClick(focus != nullptr ? focus : m_form1.get(), Qt::Key_Space);
        } else {
            QTest::mouseClick(m_form1->Control("Command1"), Qt::LeftButton);
        }
        const QString action =
            QString("round by %1, score %2").arg(byKeyboard ? "keyboard" : "mouse").arg(score);
        // A Space that landed elsewhere asked nothing, so the model stays as it is and the unused
        // replies are cleared by the next round. A mouse click gets no such allowance: zero
        // prompts there is reported as a fault below.
        if (m_titles.empty() && byKeyboard) {
            return action + ", not started: focus elsewhere";
        }
        ++m_rounds;
        // One name and twenty replies. Too few prompts leave replies in the queue, too many raise
        // the title count.
        if (m_titles.size() != 21 || !m_replies.empty()) {
            m_roundFault = QString("%1 prompts asked").arg(m_titles.size());
            return action;
        }
        // Prompt 0 asks for the name and has its own title; prompt k carries the plain number k.
        for (int k = 0; k <= rules::QualifyingQuestions; ++k) {
            const Text title =
                k == 0 ? Text(rules::NamePromptTitle) : QString::number(k).toStdU16String();
            if (m_titles[std::size_t(k)] != title) {
                m_roundFault = QString("prompt %1 is titled \"%2\"")
                                   .arg(k)
                                   .arg(ToQString(m_titles[std::size_t(k)]));
            }
        }
        // Derived from the score counted above, not from the game's own, so a wrong mark is
        // noticed when it tips the verdict.
        const rules::QualifyVerdict verdict =
            score >= rules::PassMark ? rules::AdmittedVerdict : rules::RefusedVerdict;
        m_model.name = name;
        m_model.greeting = ToQString(Text(verdict.Greeting));
        m_model.sentence = ToQString(Text(verdict.Sentence));
        // Follows the latest round only: a refusal after an admission hides the board again, with
        // its removed cells remembered.
        m_model.boardShown = verdict.Admitted;
        if (!verdict.Admitted) {
            m_model.farewellShown = true;
        }
        return action;
    }

    QString ClickCell(int n) {
        QTest::mouseClick(Cell(n), Qt::LeftButton);
        const int page = rules::PageOfQuestion(n);
        // The cell goes at once, not when a question is confirmed. Its own question may already be
        // closed: confirming question 2 on the page opened by cell 1 leaves cell 2 on the board.
        m_model.cellHidden[static_cast<std::size_t>(n)] = true;
        m_model.pageCreated[static_cast<std::size_t>(page)] = true;
        m_model.shownPage = page;
        return QString("cell %1").arg(n);
    }

    // The board where a removed cell stood takes the click; nothing happens.
    QString ClickWhereACellWas() {
        std::vector<int> removed;
        for (int n = 1; n <= Cells; ++n) {
            if (m_model.cellHidden[static_cast<std::size_t>(n)]) {
                removed.push_back(n);
            }
        }
        if (removed.empty() || !m_model.boardShown) {
            return "nothing to click where a cell was";
        }
        const int n = removed[static_cast<std::size_t>(Pick(int(removed.size())))];
        QWidget* board = m_form1->Control("Frame1");
        // The click goes straight to the board at the hidden cell's old centre. Nothing is written
        // to the model, so any effect shows up in Check.
        QTest::mouseClick(board, Qt::LeftButton, {}, Cell(n)->geometry().center());
        return QString("board where cell %1 was").arg(n);
    }

    QString ClickOption() {
        const int page = m_model.shownPage;
        const int slot = Pick(3);
        const int position = 1 + Pick(4);
        const int q = QuestionOf(page, slot);
        QWidget* option = Page(page)->Control(OptionName(page, slot, position));
        // On the circle: a click beside a short caption misses the option.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(7, option->height() / 2));
        // A closed question must ignore the click, so the model is left alone and a changed
        // selection or flag becomes a fault.
        if (!m_model.closed[static_cast<std::size_t>(q)]) {
            Choose(q, position);
        }
        return QString("Form%1 question %2 option %3%4")
            .arg(page)
            .arg(q)
            .arg(position)
            .arg(m_model.closed[static_cast<std::size_t>(q)] ? " (closed)" : "");
    }

    QString ClickOk() {
        const int page = m_model.shownPage;
        const int slot = Pick(3);
        const int q = QuestionOf(page, slot);
        // Noted before Confirm sets the entry, otherwise the action text would call every question
        // closed.
        const bool wasClosed = m_model.closed[static_cast<std::size_t>(q)];
        QTest::mouseClick(Page(page)->Control(OkName(slot)), Qt::LeftButton);
        if (!wasClosed) {
            Confirm(q);
        }
        return QString("Form%1 OK of question %2%3")
            .arg(page)
            .arg(q)
            .arg(wasClosed ? " (closed)" : "");
    }

    // Keys a player may press on a page: moving the focus, the arrows that
    // move the choice within a group, Space on an option or an OK button.
    // The effect depends on the focus, so it is read back and then checked
    // for consistency: at most one question closes, and then the page hides.
    QString PressKeyOnPage() {
        static constexpr std::array<Qt::Key, 8> Keys{Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Left,
                                                     Qt::Key_Right, Qt::Key_Up,      Qt::Key_Down,
                                                     Qt::Key_Space, Qt::Key_Return};
        static constexpr std::array<const char*, 8> KeyNames{"Tab", "Backtab", "Left",  "Right",
                                                             "Up",  "Down",    "Space", "Return"};
        const int page = m_model.shownPage;
        forms::Form* form = Page(page);
        const int key = Pick(int(Keys.size()));
        // Taken before the key is sent, because the key may move the focus or hide the page, and
        // the closing check below needs the widget that received it.
        QWidget* focus = form->focusWidget();
        const QString focusName = focus != nullptr ? focus->objectName() : QString("none");
        QTest::keyClick(focus != nullptr ? focus : form, Keys[static_cast<std::size_t>(key)]);

        const QString action =
            QString("Form%1 key %2 on %3").arg(page).arg(KeyNames[std::size_t(key)], focusName);
        for (int slot = 0; slot < 3; ++slot) {
            const int q = QuestionOf(page, slot);
            const int checked = Checked(page, slot);
            // An arrow key or Space may have moved the selection. The new position is taken from
            // the page, but the flag it should produce is still worked out by Choose and compared
            // later.
            if (!m_model.closed[std::size_t(q)] && checked != m_model.selection[std::size_t(q)]) {
                Choose(q, checked);
                ++m_keyboardChoices;
            }
        }
        // Runs after the choices are recorded, since Confirm pays according to the flag.
        for (int slot = 0; slot < 3; ++slot) {
            const int q = QuestionOf(page, slot);
            const bool nowClosed = !form->Control(OkName(slot))->isEnabled();
            if (nowClosed && !m_model.closed[std::size_t(q)]) {
                // Only the focused OK button may close its question. As one widget has one name, a
                // second question closing on the same key would also be caught here.
                if (focusName != QString::fromStdString(OkName(slot))) {
                    m_roundFault = QString("question %1 closed without its OK button").arg(q);
                }
                Confirm(q);
                ++m_keyboardConfirms;
            }
        }
        return action;
    }

    QString ExitAndRestart() {
        QTest::mouseClick(m_form1->Control("Label49"), Qt::LeftButton);
        bool anyShown = m_form1->isVisible();
        // Pages are windows of their own, so the main window being gone does not prove that they
        // are.
        for (int k = rules::FirstPage; k <= rules::LastPage; ++k) {
            anyShown = anyShown || (Page(k) != nullptr && Page(k)->isVisible());
        }
        if (anyShown) {
            m_roundFault = "a window stayed open after the exit control";
            return "exit control";
        }
        NewRun();
        return "exit control, then a new run";
    }

    // Choosing sets the flag immediately but pays nothing. If option 3 is right, picking 3 gives
    // One and then picking 1 gives Zero; only the last choice before OK counts.
    void Choose(int q, int position) {
        const int right = rules::QuestionBank[static_cast<std::size_t>(q)].RightOption;
        m_model.selection[std::size_t(q)] = position;
        m_model.flag[std::size_t(q)] =
            position == right ? AnswerFlagValue::One : AnswerFlagValue::Zero;
    }

    // OK without a choice is allowed: the flag is still Unset, nothing is paid, and the question
    // closes all the same.
    void Confirm(int q) {
        if (m_model.flag[std::size_t(q)] == AnswerFlagValue::One) {
            m_model.winnings += rules::PrizeLadder(q);
        }
        m_model.closed[std::size_t(q)] = true;
        m_model.shownPage = 0;
        ++m_confirmed;
    }

    // Returns the checked position, or 0 when none is checked, matching the convention of
    // Model::selection. The page must exist.
    int Checked(int page, int slot) const {
        for (int position = 1; position <= 4; ++position) {
            if (Page(page)
                    ->ControlAs<QRadioButton>(OptionName(page, slot, position))
                    ->isChecked()) {
                return position;
            }
        }
        return 0;
    }

    // Every rule the game keeps, compared with the model.
    QString Check() {
        if (!m_roundFault.isEmpty()) {
            // Reported first, because StartRound leaves the model behind when the prompts are
            // wrong and later comparisons would only hide the cause. The exchange clears it so
            // that one fault is not reported twice.
            return std::exchange(m_roundFault, QString());
        }
        const rules::Module1& state = *m_state;
        if (state.Winnings != m_model.winnings) {
            return QString("winnings %1, expected %2").arg(state.Winnings).arg(m_model.winnings);
        }
        // Does not lean on the model: it would still fail if game and model both added the same
        // negative prize.
        if (state.Winnings < m_previousWinnings) {
            return "winnings decreased";
        }
        // Compares with the state's own wording, so it catches a label that was not refreshed
        // after the winnings changed.
        if (Label("Lbl1")->text() != ToQString(state.WinningsText())) {
            return QString("Lbl1 shows \"%1\" for winnings %2")
                .arg(Label("Lbl1")->text())
                .arg(state.Winnings);
        }
        for (int q = 1; q <= Cells; ++q) {
            if (state.AnswerFlag[std::size_t(q)] != m_model.flag[std::size_t(q)]) {
                return QString("answer flag of question %1 is %2, expected %3")
                    .arg(q)
                    .arg(int(state.AnswerFlag[std::size_t(q)]))
                    .arg(int(m_model.flag[std::size_t(q)]));
            }
        }
        for (int n = 1; n <= Cells; ++n) {
            // isHidden looks at the cell's own flag and ignores its parents, so cells keep their
            // expected value even while the whole board is hidden.
            if (Cell(n)->isHidden() != m_model.cellHidden[std::size_t(n)]) {
                return QString("cell %1 is %2")
                    .arg(n)
                    .arg(Cell(n)->isHidden() ? "hidden" : "shown");
            }
        }
        int shown = 0;
        for (int k = rules::FirstPage; k <= rules::LastPage; ++k) {
            forms::Form* page = Page(k);
            // Pages are created when first opened, so a null page is right until one of its cells
            // has been clicked.
            if ((page != nullptr) != m_model.pageCreated[std::size_t(k)]) {
                return QString("Form%1 %2").arg(k).arg(page ? "exists unopened" : "is missing");
            }
            if (page == nullptr) {
                continue;
            }
            if (page->isVisible()) {
                ++shown;
                if (k != m_model.shownPage) {
                    return QString("Form%1 is shown, expected Form%2")
                        .arg(k)
                        .arg(m_model.shownPage);
                }
            }
            bool anyOpen = false;
            // Hidden pages are checked too, since their closed questions and selections must
            // survive until the page is shown again.
            for (int slot = 0; slot < 3; ++slot) {
                const int q = QuestionOf(k, slot);
                const bool closed = m_model.closed[std::size_t(q)];
                anyOpen = anyOpen || !closed;
                // Enabled and closed must be opposites, so equal values are the fault.
                if (page->Control(FrameName(slot))->isEnabled() == closed ||
                    page->Control(OkName(slot))->isEnabled() == closed) {
                    return QString("question %1 should be %2")
                        .arg(q)
                        .arg(closed ? "closed" : "open");
                }
                if (Checked(k, slot) != m_model.selection[std::size_t(q)]) {
                    return QString("question %1 shows option %2 chosen, expected %3")
                        .arg(q)
                        .arg(Checked(k, slot))
                        .arg(m_model.selection[std::size_t(q)]);
                }
            }
            // Each opening uses up one of the page's three cells and ends with one confirmation,
            // so even the third opening finds two questions closed and one open. A page with none
            // open could never be left.
            if (page->isVisible() && !anyOpen) {
                return QString("Form%1 is shown with every question closed").arg(k);
            }
        }
        // The loop rejects a wrong page; this count also catches the expected page not being shown
        // at all.
        if (shown != (m_model.shownPage != 0 ? 1 : 0)) {
            return QString("%1 pages shown").arg(shown);
        }
        if (m_form1->Control("Frame1")->isHidden() == m_model.boardShown) {
            return QString("the board is %1").arg(m_model.boardShown ? "hidden" : "shown");
        }
        if (m_form1->Control("Label51")->isHidden() == m_model.farewellShown) {
            return QString("the farewell is %1").arg(m_model.farewellShown ? "hidden" : "shown");
        }
        if (state.PlayerName != m_model.name || Label("Lbl4")->text() != ToQString(m_model.name)) {
            return "the name is not the one typed";
        }
        // Before the first round both expected texts are null strings, which QString treats as
        // equal to the labels' empty text.
        if (Label("Lbl2")->text() != m_model.greeting ||
            Label("Lbl3")->text() != m_model.sentence) {
            return QString("the verdict reads \"%1\" \"%2\"")
                .arg(Label("Lbl2")->text(), Label("Lbl3")->text());
        }
        if (Label("Lbl4")->geometry() != m_lbl4Geometry || m_form1->size() != m_windowSize) {
            return "the name changed the layout";
        }
        return {};
    }

    unsigned m_seed;
    std::mt19937 m_random;
    // Declared before the window on purpose: members are destroyed in reverse order, so the state
    // outlives the window that uses it.
    std::unique_ptr<rules::Module1> m_state;
    std::unique_ptr<screens::Form1> m_form1;
    Model m_model;
    std::vector<Text> m_replies;
    std::vector<Text> m_titles;
    // Set by an action that sees something the model cannot express; empty means no fault.
    QString m_roundFault;
    std::int32_t m_previousWinnings = 0;
    QRect m_lbl4Geometry;
    QSize m_windowSize;
    int m_runs = 0;
    int m_rounds = 0;
    int m_confirmed = 0;
    int m_keyboardChoices = 0;
    int m_keyboardConfirms = 0;
};

// An unset or empty variable gives the fallback.
int FromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

}  // namespace

// The offscreen platform warns on every raise; the player raises a page
// hundreds of times.
QtMessageHandler g_testHandler = nullptr;
// Everything else is passed on to the handler that was active before, so other warnings still
// reach the test log.
void DropPlatformNotices(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.startsWith("This plugin does not support")) {
        g_testHandler(type, context, text);
    }
}

class RandomPlayer : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each data row, and cleanup after it. Installing returns the previous handler,
    // which is kept both for forwarding and for restoring.
    void init() { g_testHandler = qInstallMessageHandler(DropPlatformNotices); }
    void cleanup() { qInstallMessageHandler(g_testHandler); }
    void plays_by_the_rules_data();
    void plays_by_the_rules();
};

void RandomPlayer::plays_by_the_rules_data() {
    // Unsigned, because the last fixed seed, 3141592653, is above the largest 32-bit signed value.
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("actions");
    const int actions = FromEnvironment("QUORVANE_ACTIONS", 3000);
    // A seed from the environment replaces the fixed ones. Set but empty, it still gives a single
    // row, with seed 1.
    if (std::getenv("QUORVANE_SEED") != nullptr) {
        const unsigned seed = unsigned(FromEnvironment("QUORVANE_SEED", 1));
        QTest::addRow("seed %u", seed) << seed << actions;
        return;
    }
    for (const unsigned seed : {1u, 20240607u, 3141592653u}) {
        QTest::addRow("seed %u", seed) << seed << actions;
    }
}

void RandomPlayer::plays_by_the_rules() {
    QFETCH(unsigned, seed);
    QFETCH(int, actions);
    Player player(seed);
    for (int number = 1; number <= actions; ++number) {
        const QString fault = player.Step(number);
        // Stops the row at the first fault: from then on game and model differ, and later messages
        // would be consequences of it.
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    // The counts show whether the rarer paths, above all the keyboard ones, were reached, since a
    // row passes without them too.
    qDebug(
        "seed %u: %d actions, %d runs, %d rounds, %d questions confirmed (%d by keyboard), "
        "%d choices by keyboard",
        seed, actions, player.Runs(), player.Rounds(), player.Confirmed(),
        player.KeyboardConfirms(), player.KeyboardChoices());
}

// The application is prepared as the game prepares its own, input rule included.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Comes after the application object exists and before any window is made, which is why main
    // is written out instead of using QTEST_MAIN.
    forms::PrepareApplication(app);
    RandomPlayer test;
    return QTest::qExec(&test, argc, argv);
}

#include "random_player.moc"
