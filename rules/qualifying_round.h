#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "rules/game_state.h"

namespace rules {

// One question of the qualifying round: the prompt text (wording, then one
// space and the hint where the row has one) and the one reply that counts.
struct QualifyingQuestion {
    int Number;
    std::u16string_view PromptText;
    std::u16string_view ExpectedReply;
};

extern const std::array<QualifyingQuestion, QualifyingQuestions> QualifyingTable;

constexpr std::u16string_view NamePromptTitle = u"Познакомимся?";
constexpr std::u16string_view NamePromptText = u"Введите Ваше имя (не более 25 символов.)";
constexpr int PassMark = 5;

struct QualifyVerdict {
    bool Admitted;
    std::u16string_view Greeting;
    std::u16string_view Sentence;
};

constexpr QualifyVerdict AdmittedVerdict{true, u"Поздравляем, ",
                                         u"Вы становитесь участником игры."};
constexpr QualifyVerdict RefusedVerdict{false, u"Сожалеем, ",
                                        u"Вы не можете стать участником игры."};

// The modal text prompt: takes a title and a prompt text, returns the typed
// text after OK and the empty text after Cancel or closing.
using Prompt = std::function<Text(const Text& title, const Text& text)>;

// Asks the name and the twenty questions, writes the player's name, replies,
// marks and score into the state and returns the verdict. Leaves the
// winnings and the answer flags alone.
QualifyVerdict RunQualifyingRound(Module1& state, const Prompt& prompt);

}  // namespace rules
