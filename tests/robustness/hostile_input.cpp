// Hostile text at the qualifying round's prompts: every reply and name is
// kept and compared exactly, whatever it holds, and no text crashes or
// stalls a round.

#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
#include <algorithm>

#include "../support/played_round.h"
#include "../support/prompt_at_once.h"
#include "forms/forms_runtime.h"
#include "rules/qualifying_round.h"
#include "rules/question_bank.h"
#include "screens/form1.h"
#include "tests/robustness/hostile_texts.h"

Q_DECLARE_METATYPE(rules::Text)

namespace {

using rules::Text;

// The expected reply of qualifying row k.
Text Expected(int k) {
    return Text(rules::QualifyingTable[k - 1].ExpectedReply);
}

// Puts the text into the field of the prompt that is open, as a paste
// would, and then presses Enter (OK) or Escape (Cancel). Notes whether the
// field held any text before.
void AnswerOpenPrompt(const Text& typed, Qt::Key key, bool& prefilled) {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog != nullptr);
    auto* field = dialog->findChild<QLineEdit*>();
    QVERIFY(field != nullptr);
    prefilled = !field->text().isEmpty();
    field->selectAll();
    field->insert(QString::fromStdU16String(typed));
    QTest::keyClick(field, key);
}

}  // namespace

class HostileInput : public QObject {
    Q_OBJECT

  private slots:
    void round_keeps_every_text_exactly_data();
    void round_keeps_every_text_exactly();
    void look_alikes_of_the_answers_do_not_count_data();
    void look_alikes_of_the_answers_do_not_count();
    void prompt_returns_what_was_typed_data();
    void prompt_returns_what_was_typed();
    void name_is_shown_within_its_box_data();
    void name_is_shown_within_its_box();
    void cleanupTestCase();

  private:
    qint64 m_longestRoundMs = 0;
    QString m_longestRoundCase;
    qint64 m_longestWindowRoundMs = 0;
    QString m_longestWindowRoundCase;
};

void HostileInput::round_keeps_every_text_exactly_data() {
    QTest::addColumn<Text>("text");
    for (const robustness::HostileText& row : robustness::HostileTexts()) {
        QTest::newRow(row.label) << row.text;
    }
}

// The hostile text as the name and all twenty replies; then a second round
// with the same name and the right replies, which must overwrite everything
// the first one wrote.
void HostileInput::round_keeps_every_text_exactly() {
    QFETCH(Text, text);
    rules::Module1 state;
    state.Winnings = 34000;
    state.ChooseOption(7, rules::QuestionBank[7].RightOption);

    int asked = 0;
    QElapsedTimer timer;
    timer.start();
    const rules::QualifyVerdict first =
        testing_support::PlayRound(state, [&](const Text&, const Text&) {
            ++asked;
            return text;
        });
    const qint64 elapsed = timer.elapsed();

    QCOMPARE(asked, 21);
    QVERIFY(state.PlayerName == text);
    QCOMPARE(state.PlayerName.size(), text.size());
    int matches = 0;
    for (int k = 1; k <= rules::QualifyingQuestions; ++k) {
        QVERIFY2(state.QualifyReply[k] == text, qPrintable(QString("reply %1").arg(k)));
        const bool match = text == Expected(k);
        QCOMPARE(state.QualifyMark[k], match ? 1 : 0);
        matches += match ? 1 : 0;
    }
    QCOMPARE(state.QualifyScore, matches);
    QCOMPARE(first.Admitted, matches >= rules::PassMark);
    QCOMPARE(state.Winnings, 34000);
    QCOMPARE(state.AnswerFlag[7], rules::AnswerFlagValue::One);

    int question = 0;
    const rules::QualifyVerdict second = testing_support::PlayRound(
        state,
        [&](const Text&, const Text&) { return question++ == 0 ? text : Expected(question - 1); });
    QVERIFY(second.Admitted);
    QVERIFY(state.PlayerName == text);
    QCOMPARE(state.QualifyScore, 20);
    for (int k = 1; k <= rules::QualifyingQuestions; ++k) {
        QVERIFY(state.QualifyReply[k] == Expected(k));
        QCOMPARE(state.QualifyMark[k], 1);
    }

    qDebug("round with %s: %lld ms", QTest::currentDataTag(), static_cast<long long>(elapsed));
    if (elapsed >= m_longestRoundMs) {
        m_longestRoundMs = elapsed;
        m_longestRoundCase = QTest::currentDataTag();
    }
}

void HostileInput::look_alikes_of_the_answers_do_not_count_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<Text>("reply");
    // Latin letters that look like Cyrillic ones, other digits and slashes,
    // decomposed letters and other spaces.
    QTest::newRow("1 Latin p") << 1 << Text(u"pазность");
    QTest::newRow("1 Latin p a o c") << 1 << Text(u"paзнocть");
    QTest::newRow("2 Cyrillic O") << 2 << Text(u"О");
    QTest::newRow("2 Latin O") << 2 << Text(u"O");
    QTest::newRow("5 fraction slash") << 5 << Text(u"1\u20446");
    QTest::newRow("6 Latin c e p a") << 6 << Text(u"биccектpиca");
    QTest::newRow("8 Latin l") << 8 << Text(u"l");
    QTest::newRow("8 Arabic-Indic one") << 8 << Text(u"\u0661");
    QTest::newRow("9 full-width digits") << 9 << Text(u"１０００００００");
    QTest::newRow("11 Latin c o p a") << 11 << Text(u"cтopoнa");
    QTest::newRow("14 Latin o") << 14 << Text(u"тупoугoльный");
    QTest::newRow("14 decomposed short i") << 14 << Text(u"тупоугольны\u0438\u0306");
    QTest::newRow("17 Latin a p") << 17 << Text(u"шap");
    QTest::newRow("19 Latin e o a") << 19 << Text(u"нe oбязaтeльнo");
    QTest::newRow("19 no-break space") << 19 << Text(u"не\u00A0обязательно");
    QTest::newRow("19 zero-width space") << 19 << Text(u"не обяза\u200Bтельно");
}

// All replies right except one look-alike: that row alone scores 0.
void HostileInput::look_alikes_of_the_answers_do_not_count() {
    QFETCH(int, row);
    QFETCH(Text, reply);
    QVERIFY(reply != Expected(row));

    rules::Module1 state;
    int question = 0;
    testing_support::PlayRound(state, [&](const Text&, const Text&) {
        const int k = question++;
        return k == row ? reply : Expected(std::max(k, 1));
    });
    QCOMPARE(state.QualifyMark[row], 0);
    QVERIFY(state.QualifyReply[row] == reply);
    QCOMPARE(state.QualifyScore, 19);
}

void HostileInput::prompt_returns_what_was_typed_data() {
    QTest::addColumn<Text>("typed");
    QTest::addColumn<bool>("accept");
    for (const robustness::HostileText& row : robustness::HostileTexts()) {
        QTest::addRow("OK, %s", row.label) << row.text << true;
    }
    // Beyond the line edit's default limit of 32767 characters.
    QTest::newRow("OK, 40 000 characters") << Text(40'000, u'ы') << true;
    QTest::newRow("Cancel after typing") << Text(u"разность") << false;
}

// The real prompt hands back the field's text unchanged after OK and the
// empty text after Cancel.
void HostileInput::prompt_returns_what_was_typed() {
    QFETCH(Text, typed);
    QFETCH(bool, accept);
    bool prefilled = false;
    bool answered = false;
    Text returned = u"(none)";
    forms::InputBox(u"1", u"Сколько секунд в минуте?", nullptr, [&](std::optional<Text> reply) {
        answered = true;
        returned = reply.value_or(Text());
    });
    QVERIFY(!answered);
    AnswerOpenPrompt(typed, accept ? Qt::Key_Return : Qt::Key_Escape, prefilled);
    QVERIFY(answered);
    QVERIFY(!prefilled);
    QCOMPARE(returned.size(), accept ? typed.size() : 0);
    QVERIFY(returned == (accept ? typed : Text()));
}

void HostileInput::name_is_shown_within_its_box_data() {
    round_keeps_every_text_exactly_data();
}

// Through the main window: the name reaches Lbl4 whole, and drawing it
// changes nothing outside Lbl4's box; neither the label nor the window
// changes its size. The round is timed with the painting of its verdict.
void HostileInput::name_is_shown_within_its_box() {
    QFETCH(Text, text);
    rules::Module1 state;
    Text name;
    int asked = 0;
    screens::Form1 form1(state, testing_support::AnsweredAtOnce([&](const Text&, const Text&) {
                             const int k = asked++ % 21;
                             return k == 0 ? name : Expected(k);
                         }));
    form1.Show();
    QWidget* results = form1.Control("Frame3");
    auto* lbl4 = form1.ControlAs<QLabel>("Lbl4");
    const QRect box = lbl4->geometry();
    const QSize window = form1.size();

    // The same verdict with an empty name is the picture to compare with.
    QTest::mouseClick(form1.Control("Command1"), Qt::LeftButton);
    const QImage without = results->grab().toImage();

    name = text;
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(form1.Control("Command1"), Qt::LeftButton);
    const QImage with = results->grab().toImage();
    form1.grab();
    const qint64 elapsed = timer.elapsed();

    QCOMPARE(asked, 42);
    QVERIFY(state.PlayerName == text);
    QCOMPARE(lbl4->text().size(), qsizetype(text.size()));
    QVERIFY(lbl4->text() == QString::fromStdU16String(text));
    QCOMPARE(lbl4->geometry(), box);
    QCOMPARE(form1.size(), window);
    QCOMPARE(with.size(), without.size());
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y)) {
                QVERIFY2(box.contains(x, y),
                         qPrintable(QString("the name drew at %1,%2 outside Lbl4").arg(x).arg(y)));
            }
        }
    }

    qDebug("round through the main window with %s: %lld ms", QTest::currentDataTag(),
           static_cast<long long>(elapsed));
    if (elapsed >= m_longestWindowRoundMs) {
        m_longestWindowRoundMs = elapsed;
        m_longestWindowRoundCase = QTest::currentDataTag();
    }
}

void HostileInput::cleanupTestCase() {
    qDebug("longest round: %lld ms (%s)", static_cast<long long>(m_longestRoundMs),
           qPrintable(m_longestRoundCase));
    qDebug("longest round through the main window: %lld ms (%s)",
           static_cast<long long>(m_longestWindowRoundMs), qPrintable(m_longestWindowRoundCase));
}

QTEST_MAIN(HostileInput)
#include "hostile_input.moc"
