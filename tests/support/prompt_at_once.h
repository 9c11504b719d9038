#pragma once

// A prompt for the main window that answers the moment it is opened, from
// a function of its title and text: a round played through it runs to its
// verdict inside the start button's click.

#include <functional>
#include <utility>

#include "rules/game_state.h"
#include "screens/form1.h"

namespace testing_support {

inline screens::OpenPrompt AnsweredAtOnce(
    std::function<rules::Text(const rules::Text& title, const rules::Text& text)> reply) {
    return [reply = std::move(reply)](
               const rules::Text& title, const rules::Text& text,
               const std::function<void(std::optional<rules::Text>)>& answered) {
        answered(reply(title, text));
    };
}

}  // namespace testing_support
