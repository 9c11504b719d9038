/*
 * Plays qualifying rounds from scripted replies against a Module1 state, then checks what the
 * round left in that state and what verdict it gave. AllRight and OnlyRow build scripts in which
 * place 0 is the name and place k is question k, while QualifyingTable counts from zero, so
 * question k is its row k - 1. Most tests pass such a script to Run, which discards the record of
 * prompts. Tests that need that record, or a Cancel in mid-round, drive the player or the round
 * themselves. Each test begins with a fresh Module1, so the order of the tests does not matter.
 */
#include <QtTest>

#include <map>
#include <vector>

#include "rules/qualifying_round.h"

using namespace Qt::StringLiterals;
using rules::Module1;
using rules::QualifyingRound;
using rules::QualifyingTable;
using rules::QualifyVerdict;
using rules::Text;

namespace {

// The length is passed explicitly because a view need not end in NUL and may contain one. Without
// it the conversion would stop at the first NUL, and the "NUL inside" name would come back as two
// characters instead of five.
QString Q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Plays a round as the player would: records each prompt it is shown and
// answers from a script (the name first, then the twenty replies); a
// missing line is answered with Cancel.
struct ScriptedPlayer {
    std::vector<Text> replies;
    // Title and text of each prompt in the order shown. Its size also tells Play which reply comes
    // next.
    std::vector<std::pair<Text, Text>> asked;

    QualifyVerdict Play(Module1& state) {
        QualifyingRound round(state);
        // Each pass gives the round exactly one Answer or Cancel; the loop ends only because both
        // move the round on.
        while (!round.Finished()) {
            const rules::QualifyingPrompt prompt = round.Current();
            asked.emplace_back(prompt.Title, prompt.PromptText);
            // The current prompt is already recorded, so its index is the size less one: at the
            // name prompt the size is 1 and k is 0.
            const std::size_t k = asked.size() - 1;
            if (k < replies.size()) {
                round.Answer(replies[k]);
            } else {
                round.Cancel();
            }
        }
        return round.Verdict();
    }
};

// Script for a round: the name, then replies that all match.
std::vector<Text> AllRight(const Text& name) {
    std::vector<Text> script{name};
    // The replies come from the table itself, so a script built here matches whatever the table
    // holds. The literal list in asksNameThenTwentyQuestions is what pins the table's contents.
    for (const auto& row : QualifyingTable) {
        script.emplace_back(row.ExpectedReply);
    }
    return script;
}

// Script with every reply empty except row k's.
std::vector<Text> OnlyRow(int k, const Text& reply) {
    // One place for the name and one per question. The other places hold empty strings, which are
    // sent through Answer and not through Cancel; k = 0 sets the name alone.
    std::vector<Text> script(1 + rules::QualifyingQuestions);
    script[k] = reply;
    return script;
}

// The outcome stays in the caller's state. An empty script cancels every prompt, the name
// included.
QualifyVerdict Run(Module1& state, const std::vector<Text>& script) {
    ScriptedPlayer player{script, {}};
    return player.Play(state);
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table of
// rows for the slot it is named after, which then runs once per row. Q_OBJECT in a source file is
// why the .moc file is included at the end.
class QualifyingRoundTest : public QObject {
    Q_OBJECT

  private slots:
    void repliesMustMatchExactly_data();
    void repliesMustMatchExactly();
    void cancelEverywhere();
    void passMark_data();
    void passMark();
    void sharedRepliesCountForTheirOwnRow_data();
    void sharedRepliesCountForTheirOwnRow();
    void asksNameThenTwentyQuestions();
    void nameStoredAsTyped_data();
    void nameStoredAsTyped();
    void secondRoundReplacesTheFirst();
    void cancelAtEachStep_data();
    void cancelAtEachStep();
    void nothingAfterTheLastPrompt();
};

void QualifyingRoundTest::repliesMustMatchExactly_data() {
    // The values streamed into each row below must follow the columns in number, order and type;
    // QFETCH later looks them up by these names.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("mark");

    QTest::newRow("1 expected") << 1 << u"разность"_s << 1;
    QTest::newRow("1 capitalised") << 1 << u"Разность"_s << 0;
    QTest::newRow("1 trailing space") << 1 << u"разность "_s << 0;
    // The escapes are Latin letters that look the same as the Cyrillic ones but are different code
    // units, so the reply must not match.
    QTest::newRow("1 Latin a and o") << 1 << u"р\u0061зн\u006Fсть"_s << 0;
    QTest::newRow("1 Latin p") << 1 << u"\u0070азность"_s << 0;
    QTest::newRow("4 expected") << 4 << u"60"_s << 1;
    QTest::newRow("4 leading zero") << 4 << u"060"_s << 0;
    QTest::newRow("4 decimal") << 4 << u"60.0"_s << 0;
    QTest::newRow("4 leading space") << 4 << u" 60"_s << 0;
    QTest::newRow("4 trailing space") << 4 << u"60 "_s << 0;
    QTest::newRow("5 expected") << 5 << u"1/6"_s << 1;
    // Replies are compared as text, not as values: 2/12 equals 1/6 as a number but earns no mark.
    QTest::newRow("5 unreduced") << 5 << u"2/12"_s << 0;
    QTest::newRow("9 expected") << 9 << u"1000000"_s << 1;
    QTest::newRow("9 grouped") << 9 << u"1 000 000"_s << 0;
    QTest::newRow("19 expected") << 19 << u"не обязательно"_s << 1;
    QTest::newRow("19 two spaces") << 19 << u"не  обязательно"_s << 0;
    QTest::newRow("19 one word") << 19 << u"необязательно"_s << 0;
    QTest::newRow("14 expected") << 14 << u"тупоугольный"_s << 1;
    QTest::newRow("14 full stop") << 14 << u"тупоугольный."_s << 0;
}

void QualifyingRoundTest::repliesMustMatchExactly() {
    QFETCH(int, row);
    QFETCH(QString, reply);
    QFETCH(int, mark);

    Module1 state;
    Run(state, OnlyRow(row, reply.toStdU16String()));

    // The reply is kept as typed even when it earns no mark.
    QCOMPARE(Q(state.QualifyReply[row]), reply);
    for (int k = 1; k <= rules::QualifyingQuestions; ++k) {
        QCOMPARE(int(state.QualifyMark[k]), k == row ? mark : 0);
    }
    // The other nineteen replies are empty and match nothing, so the score equals this row's mark.
    QCOMPARE(state.QualifyScore, mark);
}

void QualifyingRoundTest::cancelEverywhere() {
    Module1 state;
    // A name set beforehand shows that Cancel at the name prompt clears it and does not leave the
    // old one standing.
    state.PlayerName = u"Прежнее имя";
    const QualifyVerdict verdict = Run(state, {});

    QVERIFY(state.PlayerName.empty());
    for (int k = 1; k <= rules::QualifyingQuestions; ++k) {
        QVERIFY(state.QualifyReply[k].empty());
        QCOMPARE(int(state.QualifyMark[k]), 0);
    }
    QCOMPARE(state.QualifyScore, 0);
    QVERIFY(!verdict.Admitted);
    QCOMPARE(Q(verdict.Greeting), u"Сожалеем, "_s);
    QCOMPARE(Q(verdict.Sentence), u"Вы не можете стать участником игры."_s);
}

void QualifyingRoundTest::passMark_data() {
    QTest::addColumn<int>("matches");
    QTest::addColumn<bool>("admitted");

    // 4 and 5 stand on either side of the pass mark; 20 is the full score.
    QTest::newRow("4") << 4 << false;
    QTest::newRow("5") << 5 << true;
    QTest::newRow("20") << 20 << true;
}

void QualifyingRoundTest::passMark() {
    QFETCH(int, matches);
    QFETCH(bool, admitted);

    // The matching replies go to the last rows, the others get a wrong one.
    std::vector<Text> script = AllRight(u"Оля");
    // For 5 matches, rows 1 to 15 get the wrong reply and rows 16 to 20 keep the right one. For 20
    // the loop does not run.
    for (int k = 1; k <= rules::QualifyingQuestions - matches; ++k) {
        script[k] = u"?";
    }
    Module1 state;
    const QualifyVerdict verdict = Run(state, script);

    QCOMPARE(state.QualifyScore, matches);
    QCOMPARE(verdict.Admitted, admitted);
    QCOMPARE(Q(verdict.Greeting), admitted ? u"Поздравляем, "_s : u"Сожалеем, "_s);
    QCOMPARE(Q(verdict.Sentence), admitted ? u"Вы становитесь участником игры."_s
                                           : u"Вы не можете стать участником игры."_s);
}

void QualifyingRoundTest::sharedRepliesCountForTheirOwnRow_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("twin");  // the other row that expects the same reply

    QTest::newRow("2 of 2/7") << 2 << 7;
    QTest::newRow("7 of 2/7") << 7 << 2;
    QTest::newRow("8 of 8/16") << 8 << 16;
    QTest::newRow("16 of 8/16") << 16 << 8;
    QTest::newRow("15 of 15/20") << 15 << 20;
    QTest::newRow("20 of 15/20") << 20 << 15;
}

void QualifyingRoundTest::sharedRepliesCountForTheirOwnRow() {
    QFETCH(int, row);
    QFETCH(int, twin);

    const Text reply(QualifyingTable[row - 1].ExpectedReply);
    // Guards the premise of the test: if the two rows stopped sharing a reply, the zero mark of
    // the twin below would prove nothing.
    QVERIFY(reply == QualifyingTable[twin - 1].ExpectedReply);

    Module1 state;
    Run(state, OnlyRow(row, reply));
    QCOMPARE(int(state.QualifyMark[row]), 1);
    QCOMPARE(int(state.QualifyMark[twin]), 0);
    // With "0" given to question 2 only, question 7 expects "0" too but was left empty, so the
    // score is 1 and not 2.
    QCOMPARE(state.QualifyScore, 1);
}

void QualifyingRoundTest::asksNameThenTwentyQuestions() {
    // The hint each row ends with, after one space; rows without a hint are absent.
    const std::map<int, QString> hints{
        {1, u"(слова вводите со строчной буквы.)"_s},
        {2, u"(Укажите цифру.)"_s},
        {3, u"(введите число.)"_s},
        {5, u"(Сейчас и далее вводите дроби по образцу: число/число.)"_s},
        {7, u"(Введите число.)"_s},
        {8, u"(Только число.)"_s},
        {9, u"(Только число.)"_s},
        {10, u"(Только число или обыкновенная дробь.)"_s},
        {15, u"(Укажите час только числом.)"_s},
        {19, u"(Образец: да, нет, не обязательно.)"_s},
    };
    const std::map<int, QString> verbatim{
        {4, u"Сколько секунд в минуте?"_s},
        {8, u"Сколько сантиметров составляет 1% метра? (Только число.)"_s},
        {12, u"Сколько будет трижды сорок и пять?"_s},
    };
    // Counted from zero, so question k is at k - 1.
    const std::vector<QString> expected{
        u"разность"_s,
        u"0"_s,
        u"99"_s,
        u"60"_s,
        u"1/6"_s,
        u"биссектриса"_s,
        u"0"_s,
        u"1"_s,
        u"1000000"_s,
        u"1/2"_s,
        u"сторона"_s,
        u"125"_s,
        u"100"_s,
        u"тупоугольный"_s,
        u"8"_s,
        u"1"_s,
        u"шар"_s,
        u"24"_s,
        u"не обязательно"_s,
        u"8"_s,
    };

    // Played without Run, since the prompts recorded in the player are examined afterwards.
    ScriptedPlayer prompt{AllRight(u"Петя"), {}};
    Module1 state;
    QVERIFY(prompt.Play(state).Admitted);

    QCOMPARE(prompt.asked.size(), std::size_t(1 + rules::QualifyingQuestions));
    QCOMPARE(Q(prompt.asked[0].first), u"Познакомимся?"_s);
    QCOMPARE(Q(prompt.asked[0].second), u"Введите Ваше имя (не более 25 символов.)"_s);
    for (int k = 1; k <= rules::QualifyingQuestions; ++k) {
        const QString title = Q(prompt.asked[k].first);
        const QString text = Q(prompt.asked[k].second);
        QCOMPARE(title, QString::number(k));
        QCOMPARE(Q(QualifyingTable[k - 1].ExpectedReply), expected[k - 1]);
        if (const auto it = verbatim.find(k); it != verbatim.end()) {
            QCOMPARE(text, it->second);
        }
        if (const auto it = hints.find(k); it != hints.end()) {
            const QString tail = u' ' + it->second;
            QVERIFY2(text.endsWith(tail), qPrintable(text));
            // What is left once the space and hint are cut off must not end in a space, so exactly
            // one space separates them, and must hold no bracket, so there is no second hint.
            const QString wording = text.chopped(tail.size());
            QVERIFY2(!wording.isEmpty() && !wording.back().isSpace(), qPrintable(text));
            QVERIFY2(!wording.contains(u'('), qPrintable(text));
        } else {
            QVERIFY2(!text.contains(u'(') && !text.back().isSpace(), qPrintable(text));
        }
    }
    QCOMPARE(state.QualifyScore, 20);
}

void QualifyingRoundTest::nameStoredAsTyped_data() {
    QTest::addColumn<QString>("name");

    // The prompt asks for at most 25 characters, but a longer name is stored whole.
    QTest::newRow("longer than 25") << u"Александра Константиновна Преображенская"_s;
    QTest::newRow("spaces around and inside") << u"  Анна   Мария "_s;
    QTest::newRow("lone surrogate") << (u"Ян"_s + QChar(0xD800) + u"ка"_s);
    QTest::newRow("NUL inside") << (u"Ив"_s + QChar(0) + u"ан"_s);
}

void QualifyingRoundTest::nameStoredAsTyped() {
    QFETCH(QString, name);

    Module1 state;
    Run(state, OnlyRow(0, name.toStdU16String()));
    // Both sizes count UTF-16 code units, so a name cut short or trimmed shows up here first.
    QCOMPARE(state.PlayerName.size(), std::size_t(name.size()));
    QCOMPARE(Q(state.PlayerName), name);
}

void QualifyingRoundTest::secondRoundReplacesTheFirst() {
    Module1 state;
    state.Winnings = 2100;
    state.ChooseOption(1, 3);  // right
    state.ChooseOption(9, 1);  // wrong
    // A copy taken before either round, to show that qualifying leaves the answers and winnings of
    // the main game alone.
    const auto flags = state.AnswerFlag;

    QVERIFY(Run(state, AllRight(u"Первый")).Admitted);

    // Second round: rows 1-4 right, row 5 left out, the rest wrong.
    std::vector<Text> script = AllRight(u"Второй");
    // Still a place in the script, so row 5 is answered with an empty reply and not cancelled.
    script[5].clear();
    for (int k = 6; k <= rules::QualifyingQuestions; ++k) {
        script[k] = u"нет";
    }
    const QualifyVerdict verdict = Run(state, script);

    QVERIFY(!verdict.Admitted);
    QCOMPARE(Q(state.PlayerName), u"Второй"_s);
    // The first round earned all twenty marks, so any mark carried over would raise this above 4.
    QCOMPARE(state.QualifyScore, 4);
    for (int k = 1; k <= rules::QualifyingQuestions; ++k) {
        QCOMPARE(Q(state.QualifyReply[k]), Q(script[k]));
        QCOMPARE(int(state.QualifyMark[k]), k <= 4 ? 1 : 0);
    }
    QCOMPARE(state.Winnings, 2100);
    QCOMPARE(state.WinningsText(), u"2100");
    QVERIFY(state.AnswerFlag.items == flags.items);
}

void QualifyingRoundTest::cancelAtEachStep_data() {
    QTest::addColumn<int>("step");  // 0 the name, k question k
    for (int step = 0; step <= rules::QualifyingQuestions; ++step) {
        QTest::addRow("%d", step) << step;
    }
}

// Cancel at one prompt, every other one answered right: the round goes on
// to the next prompt, the cancelled one counts as an empty reply.
void QualifyingRoundTest::cancelAtEachStep() {
    QFETCH(int, step);

    Module1 state;
    // A leftover reply in row 1: when step is 1, Cancel has to empty it for the check below to
    // hold.
    state.QualifyReply[1] = u"из прошлого тура";
    const std::vector<Text> script = AllRight(u"Вика");
    QualifyingRound round(state);
    for (int k = 0; k <= rules::QualifyingQuestions; ++k) {
        QVERIFY(!round.Finished());
        QCOMPARE(Q(round.Current().Title), k == 0 ? u"Познакомимся?"_s : QString::number(k));
        if (k == step) {
            round.Cancel();
        } else {
            round.Answer(script[static_cast<std::size_t>(k)]);
        }
    }
    QVERIFY(round.Finished());
    QCOMPARE(Q(state.PlayerName), step == 0 ? QString() : u"Вика"_s);
    // The name carries no mark, so cancelling it costs nothing, while any cancelled question costs
    // one.
    const int expectedScore = step == 0 ? 20 : 19;
    QCOMPARE(state.QualifyScore, expectedScore);
    if (step > 0) {
        QVERIFY(state.QualifyReply[step].empty());
        QCOMPARE(int(state.QualifyMark[step]), 0);
    }
    QVERIFY(round.Verdict().Admitted);
}

// A reply that comes after the last prompt, as from a second OK, changes
// neither the state nor the verdict; before the end there is no admission.
void QualifyingRoundTest::nothingAfterTheLastPrompt() {
    Module1 state;
    QualifyingRound round(state);
    const std::vector<Text> script = AllRight(u"Гоша");
    // Stops one short of the end, leaving the last question open. By k = 5 five right replies are
    // in, enough to pass, yet the verdict must not admit until the round is finished.
    for (std::size_t k = 0; k + 1 < script.size(); ++k) {
        round.Answer(script[k]);
        QVERIFY(!round.Verdict().Admitted);
    }
    round.Answer(script.back());
    QVERIFY(round.Finished());
    // A copy of the finished state, against which the replies are compared after the extra Answer
    // and Cancel.
    const Module1 after = state;
    round.Answer(u"лишний");
    round.Cancel();
    // Current may still be called after the end and gives a prompt with an empty title.
    QVERIFY(round.Current().Title.empty());
    QCOMPARE(Q(state.PlayerName), u"Гоша"_s);
    QCOMPARE(state.QualifyScore, 20);
    QVERIFY(state.QualifyReply.items == after.QualifyReply.items);
    QVERIFY(round.Verdict().Admitted);
}

// Provides a main that creates no application object; the tests here use no event loop or widgets.
QTEST_APPLESS_MAIN(QualifyingRoundTest)
#include "qualifying_round_test.moc"
