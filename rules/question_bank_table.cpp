#include "rules/question_bank.h"

namespace rules {

namespace {

constexpr OneBased<BankQuestion, MainGameQuestions> MakePlaceholderBank() {
    OneBased<BankQuestion, MainGameQuestions> bank{};
    for (int n = 1; n <= MainGameQuestions; ++n) {
        bank.items[n - 1] = BankQuestion{n, PageOfQuestion(n), SlotOfQuestion(n), u"?",
                                         {u"1", u"2", u"3", u"4"}, 1, 0};
    }
    return bank;
}

}  // namespace

// PLACEHOLDER: the wording of the 42 questions is being written.
constexpr OneBased<BankQuestion, MainGameQuestions> QuestionBank = MakePlaceholderBank();

}  // namespace rules
