#pragma once

#include <cstdint>
#include <string>

#include "rules/one_based.h"

namespace rules {

constexpr int QualifyingQuestions = 20;
constexpr int MainGameQuestions = 42;

// The answer flag of a main-game question: unset until the first choice,
// then 0 or 1 after the option chosen last.
enum class AnswerFlagValue : std::int8_t { Unset = -1, Zero = 0, One = 1 };

// Texts are kept as UTF-16 code units, exactly as the toolkit hands them
// over: no conversion can alter what the player typed.
using Text = std::u16string;

// A whole number as its plain decimal digits, with a sign only when negative.
Text DecimalText(long long value);

// The shared game state of one run. The program makes one and hands it to
// every window; tests make their own.
struct Module1 {
    Text PlayerName;
    OneBased<std::uint8_t, QualifyingQuestions> QualifyMark{};
    OneBased<Text, QualifyingQuestions> QualifyReply{};
    std::int32_t Winnings = 0;
    int QualifyScore = 0;
    OneBased<AnswerFlagValue, MainGameQuestions> AnswerFlag = AllUnset();

    void ResetWinnings();
    // The player chose option `position` (1 to 4, from the left) of
    // main-game question `question`: its flag tells whether that is the
    // bank's right option.
    void ChooseOption(int question, int position);
    // Confirms a question: its prize from the bank is added when its flag is 1.
    void ConfirmQuestion(int question);
    Text WinningsText() const;

  private:
    static OneBased<AnswerFlagValue, MainGameQuestions> AllUnset();
};

}  // namespace rules
