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
    void RecordChoice(int question, bool right);
    void ConfirmQuestion(int question, std::int32_t prize);
    Text WinningsText() const;

  private:
    static OneBased<AnswerFlagValue, MainGameQuestions> AllUnset();
};

}  // namespace rules
