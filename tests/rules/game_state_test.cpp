/*
 * Checks how the game state keeps score: choosing an option sets a question's flag, and confirming
 * the question turns a right flag into prize money. The tests drive a fresh Module1 through
 * ChooseOption and then ConfirmQuestion, and compare Winnings and its text form with the expected
 * sum. Where a test needs a right or wrong choice for some question, Position derives it from the
 * question bank. Each slot ending in _data fills the rows for the slot of the same name, which
 * then runs once per row.
 */
#include <QtTest>

#include <stdexcept>
#include <vector>

#include "rules/game_state.h"
#include "rules/question_bank.h"

using rules::AnswerFlagValue;
using rules::Module1;
using rules::PrizeLadder;

// Lets a list of choices pass through a test data column and QFETCH, which handle values by their
// meta type.
Q_DECLARE_METATYPE(std::vector<bool>)

namespace {

// The position of question q's right option in the bank, or of a wrong one.
int Position(int q, bool right) {
    // Options are numbered 1 to 4. The wrong position is the next one, wrapping round: right
    // option 3 gives 4, and right option 4 gives 4 % 4 + 1 = 1, so the two never coincide.
    const int rightOption = rules::QuestionBank[static_cast<std::size_t>(q)].RightOption;
    return right ? rightOption : rightOption % 4 + 1;
}

}  // namespace

class GameStateTest : public QObject {
    Q_OBJECT

  private slots:
    void startsEmpty();
    void choiceJudgedByTheBank_data();
    void choiceJudgedByTheBank();
    void choicesBeforeConfirming_data();
    void choicesBeforeConfirming();
    void allRightPaysTheWholeLadder();
    void sumsBeyondSixteenBits();
    void resetClearsWinnings();
    void questionOutOfRangeThrows_data();
    void questionOutOfRangeThrows();
};

void GameStateTest::startsEmpty() {
    const Module1 state;
    QVERIFY(state.PlayerName.empty());
    QCOMPARE(state.Winnings, 0);
    QCOMPARE(state.QualifyScore, 0);
    for (const auto mark : state.QualifyMark) {
        QCOMPARE(mark, 0);
    }
    for (const auto& reply : state.QualifyReply) {
        QVERIFY(reply.empty());
    }
    for (const auto flag : state.AnswerFlag) {
        QVERIFY(flag == AnswerFlagValue::Unset);
    }
    QCOMPARE(state.WinningsText(), u"0");
}

// The position chosen is judged against the question's right option, and
// confirming pays that question's prize.
void GameStateTest::choiceJudgedByTheBank_data() {
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("prize");
    // The positions are written out here, so moving the right option in the bank fails the test.
    // The prize column is what the question is worth; a wrong row still expects winnings of 0.
    QTest::newRow("3, Показателем") << 3 << 2 << true << 100;
    QTest::newRow("3, Множителем") << 3 << 1 << false << 100;
    QTest::newRow("5, 999") << 5 << 1 << true << 100;
    QTest::newRow("5, 1330") << 5 << 4 << false << 100;
    QTest::newRow("12, Запятую") << 12 << 1 << true << 500;
    QTest::newRow("12, Черту дроби") << 12 << 4 << false << 500;
    QTest::newRow("42, right") << 42 << rules::QuestionBank[42].RightOption << true << 100000;
}

void GameStateTest::choiceJudgedByTheBank() {
    QFETCH(int, question);
    QFETCH(int, position);
    QFETCH(bool, right);
    QFETCH(int, prize);
    Module1 state;
    state.ChooseOption(question, position);
    // Checked before confirming, because the choice alone has to set the flag.
    QVERIFY(state.AnswerFlag[question] == (right ? AnswerFlagValue::One : AnswerFlagValue::Zero));
    state.ConfirmQuestion(question);
    QCOMPARE(state.Winnings, right ? prize : 0);
}

void GameStateTest::choicesBeforeConfirming_data() {
    QTest::addColumn<int>("question");
    QTest::addColumn<std::vector<bool>>("choices");  // right or not, in the order made
    QTest::addColumn<bool>("pays");

    QTest::newRow("no choice") << 7 << std::vector<bool>{} << false;
    QTest::newRow("right") << 7 << std::vector<bool>{true} << true;
    QTest::newRow("wrong") << 7 << std::vector<bool>{false} << false;
    // The last choice before confirming decides: a right one replaced by a wrong one pays nothing.
    QTest::newRow("right then wrong") << 24 << std::vector<bool>{true, false} << false;
    QTest::newRow("wrong then right") << 24 << std::vector<bool>{false, true} << true;
    QTest::newRow("right, wrong, right") << 42 << std::vector<bool>{true, false, true} << true;
    QTest::newRow("wrong, right, wrong") << 1 << std::vector<bool>{false, true, false} << false;
}

void GameStateTest::choicesBeforeConfirming() {
    QFETCH(int, question);
    QFETCH(std::vector<bool>, choices);
    QFETCH(bool, pays);

    Module1 state;
    // Starting above zero shows that confirming adds to the winnings instead of replacing them:
    // question 24 answered wrong, then right, gives 600 + 16000 = 16600.
    state.Winnings = 600;
    for (const bool right : choices) {
        state.ChooseOption(question, Position(question, right));
    }
    const AnswerFlagValue flag = state.AnswerFlag[question];
    state.ConfirmQuestion(question);

    const std::int32_t expected = 600 + (pays ? PrizeLadder(question) : 0);
    QCOMPARE(state.Winnings, expected);
    QCOMPARE(QString::fromStdU16String(state.WinningsText()), QString::number(expected));
    QVERIFY(state.AnswerFlag[question] == flag);  // confirming leaves the flag alone
    // A choice must not reach the flag of another question.
    for (int other = 1; other <= rules::MainGameQuestions; ++other) {
        if (other != question) {
            QVERIFY(state.AnswerFlag[other] == AnswerFlagValue::Unset);
        }
    }
}

void GameStateTest::allRightPaysTheWholeLadder() {
    Module1 state;
    state.ResetWinnings();
    for (int q = 1; q <= rules::MainGameQuestions; ++q) {
        state.ChooseOption(q, Position(q, true));
        state.ConfirmQuestion(q);
    }
    QCOMPARE(state.Winnings, 1047600);
    QCOMPARE(state.WinningsText(), u"1047600");
}

// The running sum goes 16000, 32000, 34000, so the last prize carries it past 32767, the largest
// signed 16-bit value.
void GameStateTest::sumsBeyondSixteenBits() {
    Module1 state;
    for (const int q : {24, 25, 19}) {  // 16000 + 16000 + 2000
        state.ChooseOption(q, Position(q, true));
        state.ConfirmQuestion(q);
    }
    QCOMPARE(state.Winnings, 34000);
    QCOMPARE(state.WinningsText(), u"34000");
}

void GameStateTest::resetClearsWinnings() {
    Module1 state;
    state.ChooseOption(40, Position(40, true));
    state.ConfirmQuestion(40);
    QCOMPARE(state.WinningsText(), u"100000");
    state.ResetWinnings();
    QCOMPARE(state.Winnings, 0);
    QCOMPARE(state.WinningsText(), u"0");
    // The reset clears only the money; the answer already given keeps its flag.
    QVERIFY(state.AnswerFlag[40] == AnswerFlagValue::One);
}

// Questions run from 1 to 42, so 0 and 43 are the nearest numbers outside the range.
void GameStateTest::questionOutOfRangeThrows_data() {
    QTest::addColumn<int>("question");
    QTest::newRow("0") << 0;
    QTest::newRow("-1") << -1;
    QTest::newRow("43") << 43;
}

void GameStateTest::questionOutOfRangeThrows() {
    QFETCH(int, question);
    Module1 state;
    // Position 1 is a valid option, so the question number alone must cause the exception.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, state.ChooseOption(question, 1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, state.ConfirmQuestion(question));
    QCOMPARE(state.Winnings, 0);
}

QTEST_APPLESS_MAIN(GameStateTest)
#include "game_state_test.moc"
