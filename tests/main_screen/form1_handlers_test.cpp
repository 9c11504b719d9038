// The main window's handlers: loading, the qualifying round's verdict in
// every order of rounds, the cells, placement, and the two ways it ends.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <vector>

#include "../support/effect_recorder.h"
#include "forms/design_label.h"
#include "forms/forms_runtime.h"
#include "forms/twips.h"
#include "rules/qualifying_round.h"
#include "screens/form1.h"
#include "screens/place_window.h"

using namespace Qt::StringLiterals;

namespace {

// Answers the prompts from a script: the name, then the replies; every
// prompt after the script gets the empty text, as after Cancel.
struct ScriptedPrompt {
    std::vector<rules::Text> replies;
    std::vector<rules::Text> titles;

    screens::OpenPrompt Prompt() {
        return [this](const rules::Text& title, const rules::Text&, const auto& answered) {
            const std::size_t asked = titles.size();
            titles.push_back(title);
            if (asked < replies.size()) {
                answered(replies[asked]);
            } else {
                answered(std::nullopt);
            }
        };
    }
};

// A window's place in twips, as the recorder notes it.
QString PlaceOf(const forms::Form& form) {
    return QStringLiteral("%1,%2").arg(form.Left()).arg(form.Top());
}

// A round with `right` matching replies out of twenty.
std::vector<rules::Text> Round(const rules::Text& name, int right) {
    std::vector<rules::Text> replies{name};
    for (int k = 0; k < rules::QualifyingQuestions; ++k) {
        replies.emplace_back(k < right ? rules::QualifyingTable[k].ExpectedReply : u"?");
    }
    return replies;
}

}  // namespace

class Form1HandlersTest : public QObject {
    Q_OBJECT

    rules::Module1 m_state;
    ScriptedPrompt m_prompt;
    std::unique_ptr<screens::Form1> m_form;

    QString Text(const char* name) const { return m_form->ControlAs<QLabel>(name)->text(); }
    bool Shown(const char* name) const { return !m_form->Control(name)->isHidden(); }
    void PlayRound(const rules::Text& name, int right) {
        m_prompt.replies = Round(name, right);
        m_prompt.titles.clear();
        QTest::mouseClick(m_form->ControlAs<QPushButton>("Command1"), Qt::LeftButton);
        QCOMPARE(m_prompt.titles.size(), std::size_t{21});
    }
    void ClickCell(int n) {
        QTest::mouseClick(m_form->Control("Label" + std::to_string(n)), Qt::LeftButton);
    }

  private slots:
    void init() {
        m_state = {};
        m_state.Winnings = 700;  // the load handler resets it
        m_prompt = {};
        m_form = std::make_unique<screens::Form1>(m_state, m_prompt.Prompt());
        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    void cleanup() { m_form.reset(); }

    void load() {
        QCOMPARE(m_state.Winnings, 0);
        QCOMPARE(Text("Lbl1"), u"0"_s);
        QVERIFY(!Shown("Frame1"));
        QVERIFY(!Shown("Label51"));
        QVERIFY(Text("Lbl2").isEmpty() && Text("Lbl3").isEmpty() && Text("Lbl4").isEmpty());
        QVERIFY(m_prompt.titles.empty());
        const screens::Placement place =
            screens::PlacementFor(forms::ScreenWidth(), forms::ScreenHeight(), 11175, 7920);
        QCOMPARE(m_form->Left(), place.left);
        QCOMPARE(m_form->Top(), place.top);
        QCOMPARE(m_form->pos(), QPoint(forms::ToPixels(place.left), forms::ToPixels(place.top)));
        // A second showing does not load again.
        m_state.Winnings = 300;
        m_form->Show();
        QCOMPARE(m_state.Winnings, 300);
    }

    // The load handler runs before the first showing however the window is
    // made visible, and only then.
    void loadsOnFirstShowingAnyhow_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("Show") << 0;
        QTest::newRow("show") << 1;
        QTest::newRow("setVisible") << 2;
    }
    void loadsOnFirstShowingAnyhow() {
        QFETCH(int, way);
        rules::Module1 state;
        state.Winnings = 700;
        screens::Form1 form(state, m_prompt.Prompt());
        QCOMPARE(state.Winnings, 700);
        switch (way) {
            case 0:
                form.Show();
                break;
            case 1:
                form.show();
                break;
            default:
                form.setVisible(true);
        }
        QCOMPARE(state.Winnings, 0);
        const screens::Placement place =
            screens::PlacementFor(forms::ScreenWidth(), forms::ScreenHeight(), 11175, 7920);
        QCOMPARE(form.Left(), place.left);
        form.hide();
        state.Winnings = 300;
        form.show();
        QCOMPARE(state.Winnings, 300);
    }

    void placement_data() {
        QTest::addColumn<double>("screenWidth");
        QTest::addColumn<double>("screenHeight");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::newRow("1024x768") << 15360.0 << 11520.0 << 2092.5 << 720.0;
        QTest::newRow("640x480") << 9600.0 << 7200.0 << -787.5 << -144.0;
        QTest::newRow("exact fit") << 11175.0 << 7920.0 << 0.0 << 0.0;
    }
    void placement() {
        QFETCH(double, screenWidth);
        QFETCH(double, screenHeight);
        const screens::Placement place =
            screens::PlacementFor(screenWidth, screenHeight, 11175, 7920);
        QFETCH(double, left);
        QFETCH(double, top);
        QCOMPARE(place.left, left);
        QCOMPARE(place.top, top);
    }

    void moveKeepsRealNumbers() {
        m_form->Move(-787.5, 1000.25);
        QCOMPARE(m_form->Left(), -787.5);
        QCOMPARE(m_form->Top(), 1000.25);
        QCOMPARE(m_form->size(), QSize(forms::ToPixels(11175), forms::ToPixels(7920)));
    }

    // Rounds in sequence: the verdict of the last one decides the screen.
    void verdicts_data() {
        QTest::addColumn<QList<int>>("rights");
        QTest::addColumn<bool>("admitted");
        QTest::addColumn<bool>("farewellFlag");
        QTest::newRow("admitted at 5") << QList<int>{5} << true << false;
        QTest::newRow("all right") << QList<int>{20} << true << false;
        QTest::newRow("refused at 4") << QList<int>{4} << false << true;
        QTest::newRow("refused at 0") << QList<int>{0} << false << true;
        QTest::newRow("admitted after refused") << QList<int>{3, 6} << true << true;
        QTest::newRow("refused after admitted") << QList<int>{7, 1} << false << true;
    }
    void verdicts() {
        QFETCH(QList<int>, rights);
        QFETCH(bool, admitted);
        QFETCH(bool, farewellFlag);
        int round = 0;
        for (const int right : rights) {
            PlayRound(u"Игрок "_s.toStdU16String() + char16_t(u'0' + ++round), right);
        }
        QCOMPARE(Shown("Frame1"), admitted);
        QCOMPARE(Shown("Label51"), farewellFlag);
        QCOMPARE(Text("Lbl2"), admitted ? u"Поздравляем, "_s : u"Сожалеем, "_s);
        QCOMPARE(Text("Lbl4"), u"Игрок "_s + QString::number(round));
        QCOMPARE(Text("Lbl3"), admitted ? u"Вы становитесь участником игры."_s
                                        : u"Вы не можете стать участником игры."_s);
        QCOMPARE(Text("Lbl1"), u"0"_s);
    }

    // A new round leaves the removed cells, the winnings and their figure.
    void roundsKeepTheGame() {
        PlayRound(u"Аня", 5);
        // Each page leaves the screen before the player goes on, as its OK
        // buttons make it do: a shown page covers the main window.
        ClickCell(1);
        m_form->Pages().Page(rules::PageOfQuestion(1))->Hide();
        ClickCell(17);
        m_form->Pages().Page(rules::PageOfQuestion(17))->Hide();
        m_state.Winnings = 34000;
        m_form->ControlAs<QLabel>("Lbl1")->setText(u"34000"_s);
        PlayRound(u"Аня", 0);
        QVERIFY(!Shown("Frame1"));
        QVERIFY(Shown("Label51"));
        PlayRound(u"Аня", 9);
        QVERIFY(Shown("Frame1"));
        QVERIFY(!Shown("Label1") && !Shown("Label17"));
        QVERIFY(Shown("Label2") && Shown("Label42"));
        QCOMPARE(m_state.Winnings, 34000);
        QCOMPARE(Text("Lbl1"), u"34000"_s);
    }

    // The name is shown exactly as typed, never read as markup.
    void nameShownAsTyped_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces") << u"  Иван  "_s;
        QTest::newRow("long") << QString(40, u'Ж');
        QTest::newRow("markup") << u"<b>Bold</b> &amp;"_s;
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + u"x"_s;
    }
    void nameShownAsTyped() {
        QFETCH(QString, name);
        PlayRound(name.toStdU16String(), 5);
        QCOMPARE(Text("Lbl4"), name);
        QCOMPARE(m_state.PlayerName, name.toStdU16String());
    }

    // Each cell removes itself, and only itself.
    void cells() {
        PlayRound(u"Оля", 5);
        ClickCell(7);
        QVERIFY(!Shown("Label7"));
        QVERIFY(Shown("Label6") && Shown("Label8"));
        forms::Form* page = m_form->Pages().Page(rules::PageOfQuestion(7));
        QVERIFY(page != nullptr);
        QVERIFY(page->isVisible());
    }

    // The load handler's steps in their order. The window starts with the
    // winnings figure, the board and the farewell all showing something, so
    // that each step is a change the recorder can see.
    void loadOrder() {
        m_form.reset();  // the recorder knows controls by their names
        rules::Module1 state;
        state.Winnings = 700;
        screens::Form1 form(state, m_prompt.Prompt());
        form.ControlAs<QLabel>("Lbl1")->setText(u"stale"_s);
        form.Control("Frame1")->show();
        form.Control("Label51")->show();
        EffectRecorder recorder({"Form1", "Form1.Frame1", "Form1.Label51"});
        recorder.Probe(u"move Form1"_s, [&form] { return PlaceOf(form); });
        recorder.Probe(u"winnings"_s, [&state] { return QString::number(state.Winnings); });
        recorder.Probe(u"text Form1.Lbl1"_s,
                       [&form] { return form.ControlAs<QLabel>("Lbl1")->text(); });
        recorder.Start();
        form.Show();
        const screens::Placement place =
            screens::PlacementFor(forms::ScreenWidth(), forms::ScreenHeight(), 11175, 7920);
        QCOMPARE(recorder.Stop(), QStringList({
                                      u"move Form1 %1,%2"_s.arg(place.left).arg(place.top),
                                      u"winnings 0"_s,
                                      u"text Form1.Lbl1 0"_s,
                                      u"hide Form1.Frame1"_s,
                                      u"hide Form1.Label51"_s,
                                      u"show Form1"_s,
                                  }));
    }

    // Showing a verdict, step by step. Each row follows a round with the
    // other verdict, so that the board's and the farewell's visibility and
    // the three texts all change.
    void verdictOrder_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("right");
        QTest::addColumn<QStringList>("effects");
        QTest::newRow("admitted") << 0 << 5
                                  << QStringList{u"text Lbl2 Поздравляем, "_s,
                                                 u"text Lbl4 Второй"_s,
                                                 u"text Lbl3 Вы становитесь участником игры."_s,
                                                 u"show Form1.Frame1"_s};
        QTest::newRow("refused") << 5 << 4
                                 << QStringList{u"hide Form1.Frame1"_s, u"text Lbl2 Сожалеем, "_s,
                                                u"text Lbl4 Второй"_s,
                                                u"text Lbl3 Вы не можете стать участником игры."_s,
                                                u"show Form1.Label51"_s};
    }
    void verdictOrder() {
        QFETCH(int, before);
        QFETCH(int, right);
        QFETCH(QStringList, effects);
        PlayRound(u"Первый", before);
        EffectRecorder recorder({"Form1.Frame1", "Form1.Label51"});
        for (const char* name : {"Lbl2", "Lbl4", "Lbl3"}) {
            recorder.Probe(u"text "_s + QLatin1String(name), [this, name] { return Text(name); });
        }
        recorder.Start();
        PlayRound(u"Второй", right);
        QCOMPARE(recorder.Stop(), effects);
    }

    // A cell shows its page, created, loaded and placed the first time, and
    // only then hides itself; a second cell of the page shows it as it is.
    void cellOrder() {
        PlayRound(u"Оля", 5);
        EffectRecorder recorder({"Form4", "Form1.Label7", "Form1.Label8"});
        recorder.Probe(u"move Form4"_s, [this] {
            const forms::Form* page = m_form->Pages().Page(4);
            return page == nullptr ? u"none"_s : PlaceOf(*page);
        });
        recorder.Start();
        ClickCell(7);
        QCOMPARE(recorder.Stop(),
                 QStringList({u"move Form4 %1"_s.arg(PlaceOf(*m_form->Pages().Page(4))),
                              u"show Form4"_s, u"hide Form1.Label7"_s}));
        m_form->Pages().Page(4)->Hide();
        recorder.Start();
        ClickCell(8);
        QCOMPARE(recorder.Stop(), QStringList({u"show Form4"_s, u"hide Form1.Label8"_s}));
    }

    // The exit control closes the main window first, then each page that
    // was ever shown, Form2 first.
    void exitOrder() {
        PlayRound(u"Оля", 5);
        for (const int cell : {40, 1, 13}) {
            ClickCell(cell);
            m_form->Pages().Page(rules::PageOfQuestion(cell))->Hide();
        }
        EffectRecorder recorder({"Form1", "Form2", "Form3", "Form6", "Form15"});
        recorder.Start();
        QTest::mouseClick(m_form->Control("Label49"), Qt::LeftButton);
        QCOMPARE(recorder.Stop(), QStringList({u"close Form1"_s, u"hide Form1"_s, u"close Form2"_s,
                                               u"close Form6"_s, u"close Form15"_s}));
    }

    // A click is a left press and release over the label.
    void labelClicks() {
        m_form->Control("Frame1")->show();
        auto* label = m_form->ControlAs<forms::DesignLabel>("Label48");
        QSignalSpy clicked(label, &forms::DesignLabel::clicked);
        QTest::mouseClick(label, Qt::RightButton);
        QCOMPARE(clicked.count(), 0);
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(-5, 5));
        QCOMPARE(clicked.count(), 0);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

    // The exit control and any other close end the running event loop.
    void ending_data() {
        QTest::addColumn<bool>("byExitControl");
        QTest::newRow("exit control") << true;
        QTest::newRow("window system close") << false;
    }
    void ending() {
        QFETCH(bool, byExitControl);
        QTimer::singleShot(0, m_form.get(), [this, byExitControl] {
            if (byExitControl) {
                QTest::mouseClick(m_form->Control("Label49"), Qt::LeftButton);
            } else {
                m_form->close();
            }
        });
        QTimer failSafe;
        failSafe.setSingleShot(true);
        connect(&failSafe, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        failSafe.start(5000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!m_form->isVisible());
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    forms::PrepareApplication(app);
    Form1HandlersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "form1_handlers_test.moc"
