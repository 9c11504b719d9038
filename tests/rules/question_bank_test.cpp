/*
 * Checks the 42-question bank three ways: against expected values written out here, against the
 * functions that compute a question's page, slot and prize, and against itself. The _data slots
 * fill tables from which the slot of the same stem runs once per row, while the other slots run
 * once, some walking the whole bank in a loop. The tests share no state and can run in any order
 * or alone.
 */
#include <QtTest>

#include <set>
#include <stdexcept>

#include "rules/question_bank.h"

using namespace Qt::StringLiterals;
using rules::BankQuestion;
using rules::PageOfQuestion;
using rules::PrizeLadder;
using rules::QuestionBank;
using rules::Slot;
using rules::SlotOfQuestion;

// Lets Slot serve as the column type that addColumn<Slot> declares and QFETCH reads back. The
// macro specialises a Qt template, so it has to stand outside every namespace.
Q_DECLARE_METATYPE(rules::Slot)

namespace {

// Copies the view into a QString by its explicit length, so the text needs no terminator.
QString Q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// QtTest finds the tests through the private slots and pairs a test with its table by the _data
// suffix alone, so the two must be renamed together.
class QuestionBankTest : public QObject {
    Q_OBJECT

  private slots:
    void pageAndSlot_data();
    void pageAndSlot();
    void prizesAtTierBounds_data();
    void prizesAtTierBounds();
    void mostEachPageCanPay_data();
    void mostEachPageCanPay();
    void ladderOutsideTheBankThrows();
    void rightOptionCaptions_data();
    void rightOptionCaptions();
    void wholeBankIsConsistent();
    void fixedQuestionsVerbatim();
    void question32IsTrue();
};

void QuestionBankTest::pageAndSlot_data() {
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("page");
    QTest::addColumn<Slot>("slot");

    // Pages hold three questions each and start at 2. Question 24 has 23 before it: 23 / 3 is 7
    // full pages with 2 left over, which gives page 2 + 7 = 9 and the third slot, Bottom.
    QTest::newRow("1") << 1 << 2 << Slot::Top;
    QTest::newRow("2") << 2 << 2 << Slot::Middle;
    QTest::newRow("3") << 3 << 2 << Slot::Bottom;
    QTest::newRow("4") << 4 << 3 << Slot::Top;
    QTest::newRow("24") << 24 << 9 << Slot::Bottom;
    QTest::newRow("40") << 40 << 15 << Slot::Top;
    QTest::newRow("42") << 42 << 15 << Slot::Bottom;
}

void QuestionBankTest::pageAndSlot() {
    QFETCH(int, question);
    QFETCH(int, page);
    QFETCH(Slot, slot);

    QCOMPARE(PageOfQuestion(question), page);
    QVERIFY(SlotOfQuestion(question) == slot);
    // The subscript is the question's number, counted from 1, not an offset from 0.
    QCOMPARE(QuestionBank[question].Page, page);
    QVERIFY(QuestionBank[question].Slot == slot);
    // The inverse mapping: page and slot together must lead back to the same question.
    QCOMPARE(QuestionOf(page, slot), question);
}

void QuestionBankTest::prizesAtTierBounds_data() {
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("prize");

    // Each pair of rows is the first and last question of one prize tier, so a tier boundary
    // shifted by one question fails on one side of it.
    const std::pair<int, int> rows[] = {
        {1, 100},    {6, 100},    {7, 500},     {12, 500},    {13, 1000},  {18, 1000},
        {19, 2000},  {23, 2000},  {24, 16000},  {28, 16000},  {29, 32000}, {32, 32000},
        {33, 64000}, {37, 64000}, {38, 100000}, {42, 100000},
    };
    for (const auto& [question, prize] : rows) {
        QTest::addRow("%d", question) << question << prize;
    }
}

void QuestionBankTest::prizesAtTierBounds() {
    QFETCH(int, question);
    QFETCH(int, prize);
    QCOMPARE(PrizeLadder(question), prize);
}

void QuestionBankTest::mostEachPageCanPay_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("most");

    // One entry per page in page order, so a change to the page range needs a matching change
    // here. A page can straddle two tiers: page 9 holds questions 22, 23 and 24, which makes 2000
    // + 2000 + 16000 = 20000.
    const int most[] = {300,   300,   1500,  1500,   3000,   3000,   6000,
                        20000, 48000, 80000, 128000, 192000, 264000, 300000};
    for (int page = rules::FirstPage; page <= rules::LastPage; ++page) {
        QTest::addRow("Form%d", page) << page << most[page - rules::FirstPage];
    }
}

void QuestionBankTest::mostEachPageCanPay() {
    QFETCH(int, page);
    QFETCH(int, most);

    int sum = 0;
    int questions = 0;
    for (const BankQuestion& row : QuestionBank) {
        if (row.Page == page) {
            sum += row.Prize;
            ++questions;
        }
    }
    // The count is compared first, so a missing or extra row shows up as such and not merely as a
    // wrong sum.
    QCOMPARE(questions, rules::QuestionsPerPage);
    QCOMPARE(sum, most);
}

void QuestionBankTest::ladderOutsideTheBankThrows() {
    // 0 and 43 are the nearest numbers outside the valid range of 1 to 42.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, PrizeLadder(0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, PrizeLadder(43));
    std::int32_t total = 0;
    for (int n = 1; n <= rules::MainGameQuestions; ++n) {
        total += PrizeLadder(n);
    }
    // The tiers add up as 6 × 100 + 6 × 500 + 6 × 1000 + 5 × 2000 + 5 × 16000 + 4 × 32000 + 5 ×
    // 64000 + 5 × 100000.
    QCOMPARE(total, 1047600);
}

void QuestionBankTest::rightOptionCaptions_data() {
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caption");

    // Positions count from 1, as RightOption does.
    const struct {
        int question;
        int position;
        const char16_t* caption;
    } rows[] = {
        {1, 3, u"В арах"},
        {2, 4, u"1"},
        {3, 2, u"Показателем"},
        {4, 3, u"Сорок десятков"},
        {5, 1, u"999"},
        {6, 3, u"Литрах"},
        {7, 4, u"Луч"},
        {8, 1, u"Геометрии"},
        {9, 3, u"180 книг в библиотеке"},
        {10, 4, u"Количественная"},
        {11, 3, u"Площади"},
        {12, 1, u"Запятую"},
        {13, 4, u"Хорда"},
        {14, 3, u"2"},
        {15, 4, u"Внешний"},
        {16, 2, u"Сегмент"},
        {17, 4, u"Квадрат"},
        {18, 2, u"Прямая"},
        {19, 4, u"Механика"},
        {20, 4, u"231"},
        {21, 3, u"Двух"},
        {22, 1, u"0,001 мм"},
        {23, 2, u"Сосновая шишка"},
        {24, 4, u"Локоть"},
        {25, 3, u"3, 4, 5"},
        {26, 2, u"Греческое"},
        {27, 1, u"6"},
        {28, 3, u"4"},
        {29, 4, u"Франция"},
        {30, 2, u"Фалес"},
        {31, 4, u"Декарт"},
        {32, 4, u"6"},
        {33, 2, u"В Германии"},
        {34, 3, u"Около"},
        {35, 1, u"Хорда"},
        {36, 1, u"Сектор"},
        {37, 4, u"Везущий"},
        {38, 3, u"1703"},
        {39, 2, u"Бугер"},
        {40, 1, u"Диагональ"},
        {41, 2, u"Фалес"},
        {42, 3, u"Трапеция"},
    };
    for (const auto& row : rows) {
        QTest::addRow("%d", row.question) << row.question << row.position << Q(row.caption);
    }
}

void QuestionBankTest::rightOptionCaptions() {
    QFETCH(int, question);
    QFETCH(int, position);
    QFETCH(QString, caption);

    const BankQuestion& row = QuestionBank[question];
    QCOMPARE(row.RightOption, position);
    // Captions are indexed from 0, hence the subtraction: question 1 with position 3 reads
    // OptionCaptions[2].
    QCOMPARE(Q(row.OptionCaptions[position - 1]), caption);
}

void QuestionBankTest::wholeBankIsConsistent() {
    int expectedNumber = 1;
    for (const BankQuestion& row : QuestionBank) {
        // Rows must come in number order without gaps or repeats, as the counter moves on by one
        // per row.
        QCOMPARE(row.Number, expectedNumber++);
        QCOMPARE(row.Page, PageOfQuestion(row.Number));
        QVERIFY(row.Slot == SlotOfQuestion(row.Number));
        QCOMPARE(row.Prize, PrizeLadder(row.Number));
        QVERIFY(row.RightOption >= 1 && row.RightOption <= 4);

        const QString text = Q(row.QuestionText);
        QVERIFY2(!text.trimmed().isEmpty(), qPrintable(QString::number(row.Number)));
        // A set drops duplicates, so a size of 4 proves that there are four captions and that all
        // differ. Two equal ones would leave 3.
        std::set<QString> captions;
        for (const auto caption : row.OptionCaptions) {
            QVERIFY2(!Q(caption).trimmed().isEmpty(), qPrintable(text));
            captions.insert(Q(caption));
        }
        QVERIFY2(captions.size() == 4, qPrintable(text));
    }
    // Catches a bank that is too short: an empty one would skip the loop and arrive here with 1
    // instead of 43.
    QCOMPARE(expectedNumber, rules::MainGameQuestions + 1);
}

void QuestionBankTest::fixedQuestionsVerbatim() {
    // Keeps the captions in bank order, so the comparisons below pin each option's position as
    // well as its wording.
    const auto captions = [](int question) {
        QStringList list;
        for (const auto caption : QuestionBank[question].OptionCaptions) {
            list << Q(caption);
        }
        return list;
    };

    // The run of spaces inside the text is part of what is compared.
    QCOMPARE(Q(QuestionBank[3].QuestionText), u"В выражении а    чем является число 2?"_s);
    QCOMPARE(captions(3),
             QStringList({u"Множителем"_s, u"Показателем"_s, u"Основанием"_s, u"Степенью"_s}));
    QCOMPARE(Q(QuestionBank[5].QuestionText), u"Число 666, увеличенное в полтора раза, равно:"_s);
    QCOMPARE(captions(5), QStringList({u"999"_s, u"66,6"_s, u"333"_s, u"1330"_s}));
    QCOMPARE(Q(QuestionBank[12].QuestionText),
             u"Какой знак нужно поставить между цифрами 7 и 8, чтобы получилось число больше 7, "
             u"но меньше 8?"_s);
    QCOMPARE(captions(12),
             QStringList({u"Запятую"_s, u"Плюс"_s, u"Двоеточие"_s, u"Черту дроби"_s}));

    // The same wording with different options.
    QCOMPARE(Q(QuestionBank[2].QuestionText), Q(QuestionBank[20].QuestionText));
    QVERIFY(captions(2) != captions(20));

    // The signs that the page underlines, each in its own double quotes.
    const QString signs = Q(QuestionBank[39].QuestionText);
    QVERIFY(signs.contains(u"\">\""_s));
    QVERIFY(signs.contains(u"\"<\""_s));
    // With the quoted signs found above, a count of one means neither sign occurs anywhere else in
    // the text.
    QCOMPARE(signs.count(u'>'), 1);
    QCOMPARE(signs.count(u'<'), 1);
}

// The exterior angles of a convex polygon, one at each vertex, add up to
// 360°, so a convex polygon whose exterior angles all measure a degrees has
// 360 / a sides, and only when that is a whole number of at least 3. The
// question names the angle; exactly one option, the right one, is that count.
void QuestionBankTest::question32IsTrue() {
    const BankQuestion& row = QuestionBank[32];
    QCOMPARE(row.Page, 12);
    QVERIFY(row.Slot == Slot::Middle);
    QCOMPARE(row.Prize, 32000);
    QCOMPARE(row.RightOption, 4);

    const QString text = Q(row.QuestionText);
    QVERIFY2(text.contains(u"выпуклого многоугольника"_s) && text.contains(u"внешними углами"_s),
             qPrintable(text));
    // Takes the first run of digits directly followed by a degree sign; a number without the sign
    // is passed over.
    const QRegularExpressionMatch angle = QRegularExpression(u"(\\d+)°"_s).match(text);
    QVERIFY2(angle.hasMatch(), qPrintable(u"no angle in degrees: "_s + text));
    const int degrees = angle.captured(1).toInt();
    QVERIFY(degrees > 0 && degrees < 180);

    // Multiplies instead of dividing, so that a remainder cannot be lost: 360 / 50 is 7 in
    // integers, but 7 × 50 is 350 and is rejected.
    const auto sidesWithEqualExteriorAngles = [](int sides, int exterior) {
        return sides >= 3 && sides * exterior == 360;
    };
    for (int position = 1; position <= 4; ++position) {
        bool isNumber = false;
        // A caption that is not a whole number clears isNumber and fails the test, even on a wrong
        // option.
        const int sides = Q(row.OptionCaptions[position - 1]).toInt(&isNumber);
        QVERIFY(isNumber);
        // Works in both directions: the right option must satisfy the equation and the other three
        // must not. With the right caption 6, the angle has to be 60.
        QCOMPARE(sidesWithEqualExteriorAngles(sides, degrees), position == row.RightOption);
    }
}

// Runs the tests without creating an application object, which is enough for code that handles
// only strings and tables.
QTEST_APPLESS_MAIN(QuestionBankTest)
#include "question_bank_test.moc"
