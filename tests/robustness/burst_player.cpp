// A random player whose input arrives as the window system delivers it on a
// busy machine: each burst of clicks and keys is queued in full, aimed at
// what the player saw when the burst began, and only then handled. After
// every burst the game must still hold together:
// - at most one page is shown, and a shown page has an open question;
// - each showing of a page ends with at most one confirmation;
// - a cell is removed only by a click of its own;
// - a closed question stays closed with its answer, and the winnings are
//   the prizes of the closed questions answered right;
// - no round starts while a page covers the start button.
//
// ctest runs a few fixed seeds. A long run by hand:
//   QUORVANE_SEED=12345 QUORVANE_BURSTS=100000 build/tests/robustness/burst_player

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <array>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "../support/prompt_at_once.h"
#include "forms/forms_runtime.h"
#include "rules/qualifying_round.h"
#include "rules/question_bank.h"
#include "screens/form1.h"
#include "tests/robustness/window_system_input.h"

namespace {

using robustness::PostClickOn;
using robustness::PostKey;
using rules::AnswerFlagValue;

constexpr int Cells = rules::MainGameQuestions;

int QuestionOf(int page, int slot) {
    return 3 * (page - rules::FirstPage) + slot;
}

std::string OptionName(int page, int slot, int position) {
    static constexpr std::array<int, 4> Last{0, 17, 9, 13};
    const int number = page == rules::FirstPage && slot == 1
                           ? position
                           : Last[static_cast<std::size_t>(slot)] - position;
    return "Option" + std::to_string(number);
}

class BurstPlayer : public QObject {
  public:
    explicit BurstPlayer(unsigned seed) : m_seed(seed), m_random(seed) {
        m_form1.Show();
        if (!QTest::qWaitForWindowExposed(&m_form1)) {
            qFatal("the main window never came up");
        }
    }

    // The pages hide as the game ends; the player no longer watches them.
    ~BurstPlayer() override {
        for (int k = rules::FirstPage; k <= rules::LastPage; ++k) {
            if (Page(k) != nullptr) {
                Page(k)->removeEventFilter(this);
            }
        }
    }
    BurstPlayer(const BurstPlayer&) = delete;
    BurstPlayer& operator=(const BurstPlayer&) = delete;

    // Queues one burst, handles it and checks the game; returns the broken
    // rule, or an empty string.
    QString Burst(int number) {
        const int length = 1 + Pick(8);
        QStringList actions;
        const int page = ShownPage();
        for (int i = 0; i < length; ++i) {
            actions << (page != 0 ? AtPage(page) : AtMainWindow());
        }
        m_events += length;
        robustness::Deliver();
        const QString fault = m_fault.isEmpty() ? Check() : m_fault;
        return fault.isEmpty() ? QString()
                               : QString("seed %1, burst %2 (%3): %4")
                                     .arg(m_seed)
                                     .arg(number)
                                     .arg(actions.join(", "), fault);
    }

    // Watches the pages as they come into being.
    void WatchPages() {
        for (int k = rules::FirstPage; k <= rules::LastPage; ++k) {
            if (Page(k) != nullptr && !m_watched[static_cast<std::size_t>(k)]) {
                Page(k)->installEventFilter(this);
                m_watched[static_cast<std::size_t>(k)] = true;
            }
        }
    }

    // Every cell is gone and no page is up: the player has nothing left.
    bool Finished() {
        for (int n = 1; n <= Cells; ++n) {
            if (!Cell(n).isHidden()) {
                return false;
            }
        }
        return ShownPage() == 0;
    }

    int Events() const { return m_events; }
    int Rounds() const { return m_rounds; }
    int Confirmed() const { return m_confirmedTotal; }

  protected:
    // Each page's showings: how many questions were closed when it came up.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const int page = PageNumber(watched);
        if (page != 0 && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
            const int closed = ClosedOn(page);
            std::size_t at = static_cast<std::size_t>(page);
            if (event->type() == QEvent::Show) {
                m_closedAtShowing[at] = closed;
            } else if (closed - m_closedAtShowing[at] > 1) {
                m_fault = QString("Form%1 hid after %2 confirmations in one showing")
                              .arg(page)
                              .arg(closed - m_closedAtShowing[at]);
            }
        }
        return false;
    }

  private:
    rules::Text Ask(const rules::Text&, const rules::Text&) {
        if (ShownPage() != 0 && m_fault.isEmpty()) {
            m_fault =
                QString("a round asked while Form%1 covered the start button").arg(ShownPage());
        }
        const int k = m_asked++;
        if (k == 0) {
            ++m_rounds;
            m_admitting = Chance(0.8);
        }
        if (k == rules::QualifyingQuestions) {
            m_asked = 0;
        }
        if (k == 0 || !m_admitting) {
            return k == 0 ? rules::Text(u"Иван") : rules::Text();
        }
        return rules::Text(rules::QualifyingTable[std::size_t(k - 1)].ExpectedReply);
    }

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_random); }

    forms::Form* Page(int k) { return m_form1.Pages().Page(k); }
    QWidget& Cell(int n) { return *m_form1.Control("Label" + std::to_string(n)); }
    int PageNumber(QObject* object) {
        for (int k = rules::FirstPage; k <= rules::LastPage; ++k) {
            if (object == Page(k)) {
                return k;
            }
        }
        return 0;
    }
    int ShownPage() {
        for (int k = rules::FirstPage; k <= rules::LastPage; ++k) {
            if (Page(k) != nullptr && Page(k)->isVisible()) {
                return k;
            }
        }
        return 0;
    }
    bool IsClosed(int page, int slot) {
        return !Page(page)->Control("Command" + std::to_string(slot))->isEnabled();
    }
    int ClosedOn(int page) {
        int closed = 0;
        for (int slot = 1; slot <= 3; ++slot) {
            closed += IsClosed(page, slot) ? 1 : 0;
        }
        return closed;
    }

    Qt::Key AnyKey() {
        static constexpr std::array<Qt::Key, 7> Keys{Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter,
                                                     Qt::Key_Tab,   Qt::Key_Right,  Qt::Key_Down,
                                                     Qt::Key_Left};
        return Keys[static_cast<std::size_t>(Pick(int(Keys.size())))];
    }

    // What a player in front of a page does: options, OK buttons, keys; now
    // and then a click where the board lay before the page came up.
    QString AtPage(int page) {
        const int roll = Pick(10);
        const int slot = 1 + Pick(3);
        if (roll < 4) {
            const int position = 1 + Pick(4);
            QWidget& option = *Page(page)->Control(OptionName(page, slot, position));
            PostClickOn(option, m_clock, QPoint(7, option.height() / 2));
            return QString("option %1.%2").arg(QuestionOf(page, slot)).arg(position);
        }
        if (roll < 7) {
            PostClickOn(*Page(page)->Control("Command" + std::to_string(slot)), m_clock);
            return QString("OK %1").arg(QuestionOf(page, slot));
        }
        if (roll < 9) {
            const Qt::Key key = AnyKey();
            PostKey(*Page(page), key, m_clock);
            return QString("key %1 at Form%2").arg(int(key), 0, 16).arg(page);
        }
        return AtMainWindow();
    }

    // What a player in front of the main window does: cells, the start
    // button, keys; now and then a click where a page's option would be.
    QString AtMainWindow() {
        const int roll = Pick(20);
        if (roll < 14) {
            const int n = 1 + Pick(Cells);
            PostClickOn(Cell(n), m_clock);
            m_clicked[static_cast<std::size_t>(n)] = true;
            return QString("cell %1").arg(n);
        }
        if (roll < 15) {
            PostClickOn(*m_form1.Control("Command1"), m_clock);
            return "start button";
        }
        if (roll < 17) {
            const Qt::Key key = AnyKey();
            PostKey(m_form1, key, m_clock);
            return QString("key %1 at Form1").arg(int(key), 0, 16);
        }
        const int page = rules::FirstPage + Pick(rules::LastPage - rules::FirstPage + 1);
        if (Page(page) == nullptr) {
            return "nothing";
        }
        const int slot = 1 + Pick(3);
        PostClickOn(*Page(page)->Control("Command" + std::to_string(slot)), m_clock);
        return QString("OK %1 of a page not shown").arg(QuestionOf(page, slot));
    }

    QString Check() {
        int shown = 0;
        std::int32_t earned = 0;
        for (int k = rules::FirstPage; k <= rules::LastPage; ++k) {
            forms::Form* page = Page(k);
            if (page == nullptr) {
                continue;
            }
            if (page->isVisible()) {
                ++shown;
                if (ClosedOn(k) == 3) {
                    return QString("Form%1 is shown with every question closed").arg(k);
                }
                if (ClosedOn(k) != m_closedAtShowing[static_cast<std::size_t>(k)]) {
                    return QString("Form%1 is still shown after a confirmation").arg(k);
                }
            }
            for (int slot = 1; slot <= 3; ++slot) {
                const int q = QuestionOf(k, slot);
                const auto at = static_cast<std::size_t>(q);
                const AnswerFlagValue flag = m_state.AnswerFlag[at];
                if (m_closed[at] && (!IsClosed(k, slot) || flag != m_flagAtClose[at])) {
                    return QString("question %1 changed after it was closed").arg(q);
                }
                if (!m_closed[at] && IsClosed(k, slot)) {
                    m_closed[at] = true;
                    m_flagAtClose[at] = flag;
                    ++m_confirmedTotal;
                }
                if (m_closed[at] && flag == AnswerFlagValue::One) {
                    earned += rules::PrizeLadder(q);
                }
            }
        }
        if (shown > 1) {
            return QString("%1 pages shown at once").arg(shown);
        }
        for (int n = 1; n <= Cells; ++n) {
            if (Cell(n).isHidden() && !m_clicked[static_cast<std::size_t>(n)]) {
                return QString("cell %1 removed without a click of its own").arg(n);
            }
        }
        if (m_state.Winnings != earned) {
            return QString("winnings %1, but the closed questions earned %2")
                .arg(m_state.Winnings)
                .arg(earned);
        }
        return {};
    }

    unsigned m_seed;
    std::mt19937 m_random;
    rules::Module1 m_state;
    screens::Form1 m_form1{m_state, testing_support::AnsweredAtOnce(
                                        [this](const rules::Text& title, const rules::Text& text) {
                                            return Ask(title, text);
                                        })};
    robustness::InputClock m_clock;
    std::array<bool, Cells + 1> m_clicked{};
    std::array<bool, Cells + 1> m_closed{};
    std::array<AnswerFlagValue, Cells + 1> m_flagAtClose{};
    std::array<int, rules::LastPage + 1> m_closedAtShowing{};
    QString m_fault;
    int m_asked = 0;
    bool m_admitting = false;
    int m_events = 0;
    int m_rounds = 0;
    int m_confirmedTotal = 0;
    std::array<bool, rules::LastPage + 1> m_watched{};
};

int FromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

// The offscreen platform warns on every raise.
QtMessageHandler g_handler = nullptr;
void DropPlatformNotices(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.startsWith("This plugin does not support")) {
        g_handler(type, context, text);
    }
}

}  // namespace

class BurstPlayerTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { g_handler = qInstallMessageHandler(DropPlatformNotices); }
    void cleanup() { qInstallMessageHandler(g_handler); }

    void holdsTogether_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("bursts");
        const int bursts = FromEnvironment("QUORVANE_BURSTS", 1500);
        if (std::getenv("QUORVANE_SEED") != nullptr) {
            const auto seed = static_cast<unsigned>(FromEnvironment("QUORVANE_SEED", 1));
            QTest::addRow("seed %u", seed) << seed << bursts;
            return;
        }
        for (const unsigned seed : {7u, 20261222u, 4294967291u}) {
            QTest::addRow("seed %u", seed) << seed << bursts;
        }
    }
    void holdsTogether() {
        QFETCH(unsigned, seed);
        QFETCH(int, bursts);
        // A finished game makes way for a new one, seeded after the first.
        auto player = std::make_unique<BurstPlayer>(seed);
        int games = 1;
        int events = 0;
        int rounds = 0;
        int confirmed = 0;
        for (int number = 1; number <= bursts; ++number) {
            if (player->Finished()) {
                events += player->Events();
                rounds += player->Rounds();
                confirmed += player->Confirmed();
                player.reset();
                player = std::make_unique<BurstPlayer>(seed + unsigned(games++));
            }
            player->WatchPages();
            const QString fault = player->Burst(number);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        qDebug(
            "seed %u: %d bursts, %d games, %d queued clicks and keys, %d rounds, "
            "%d questions confirmed",
            seed, bursts, games, events + player->Events(), rounds + player->Rounds(),
            confirmed + player->Confirmed());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    forms::PrepareApplication(app);
    BurstPlayerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "burst_player.moc"
