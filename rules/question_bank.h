#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "rules/game_state.h"

namespace rules {

constexpr int FirstPage = 2;
constexpr int LastPage = 15;
constexpr int QuestionsPerPage = 3;

enum class Slot { Top, Middle, Bottom };

struct BankQuestion {
    int Number;
    int Page;
    rules::Slot Slot;
    std::u16string_view QuestionText;
    std::array<std::u16string_view, 4> OptionCaptions;
    int RightOption;  // 1 to 4, counted from the left
    std::int32_t Prize;
};

// Rows in order of Number; QuestionBank[n] is question n (1 to 42).
extern const OneBased<BankQuestion, MainGameQuestions> QuestionBank;

struct PrizeTier {
    int Last;  // last question of the tier; tiers are inclusive and follow each other
    std::int32_t Prize;
};

constexpr std::array<PrizeTier, 8> PrizeTiers{{
    {6, 100},
    {12, 500},
    {18, 1000},
    {23, 2000},
    {28, 16000},
    {32, 32000},
    {37, 64000},
    {42, 100000},
}};

// Prize in roubles of question n (1 to 42). Constant, so that the bank's
// rows can take their prizes from it at compile time.
constexpr std::int32_t PrizeLadder(int question) {
    if (question >= 1) {
        for (const PrizeTier& tier : PrizeTiers) {
            if (question <= tier.Last) {
                return tier.Prize;
            }
        }
    }
    throw std::out_of_range("no main-game question with this number");
}

// The page window (2 to 15) and the slot that hold question n (1 to 42),
// and the question that a page shows in a slot.
constexpr int PageOfQuestion(int question) {
    return (question + 2) / 3 + 1;
}
constexpr Slot SlotOfQuestion(int question) {
    switch (question % 3) {
        case 1:
            return Slot::Top;
        case 2:
            return Slot::Middle;
        default:
            return Slot::Bottom;
    }
}
constexpr int QuestionOf(int page, Slot slot) {
    return QuestionsPerPage * (page - FirstPage) + static_cast<int>(slot) + 1;
}

}  // namespace rules
