#pragma once

#include <array>
#include <cstdint>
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

// Prize in roubles of question n (1 to 42).
std::int32_t PrizeLadder(int question);

// The page window (2 to 15) and the slot that hold question n (1 to 42).
constexpr int PageOfQuestion(int question) { return (question + 2) / 3 + 1; }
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

}  // namespace rules
