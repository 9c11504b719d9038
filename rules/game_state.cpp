/*
 * Keeps the score of the main game. ChooseOption records whether the latest choice is right, and
 * ConfirmQuestion then turns that flag into winnings, so a choice must come before its
 * confirmation.
 */
#include "rules/game_state.h"

#include <cstddef>
#include <string>

#include "rules/question_bank.h"

namespace rules {

OneBased<AnswerFlagValue, MainGameQuestions> Module1::AllUnset() {
    OneBased<AnswerFlagValue, MainGameQuestions> flags;
    flags.items.fill(AnswerFlagValue::Unset);
    return flags;
}

void Module1::ResetWinnings() {
    Winnings = 0;
}

void Module1::ChooseOption(int question, int position) {
    // Each choice overwrites the flag, so a right option followed by a wrong one leaves Zero and
    // pays nothing.
    const bool right = position == QuestionBank[static_cast<std::size_t>(question)].RightOption;
    AnswerFlag[question] = right ? AnswerFlagValue::One : AnswerFlagValue::Zero;
}

void Module1::ConfirmQuestion(int question) {
    // Only a flag of 1 pays; an unset flag counts like 0.
    if (AnswerFlag[question] == AnswerFlagValue::One) {
        Winnings += QuestionBank[static_cast<std::size_t>(question)].Prize;
    }
}

Text DecimalText(long long value) {
    const std::string digits = std::to_string(value);
    return Text(digits.begin(), digits.end());
}

Text Module1::WinningsText() const {
    return DecimalText(Winnings);
}

}  // namespace rules
