#pragma once

// Plays a whole qualifying round at once, each prompt answered by a
// function of its title and text, and returns the verdict.

#include <functional>

#include "rules/qualifying_round.h"

namespace testing_support {

inline rules::QualifyVerdict PlayRound(
    rules::Module1& state,
    const std::function<rules::Text(const rules::Text& title, const rules::Text& text)>& reply) {
    rules::QualifyingRound round(state);
    while (!round.Finished()) {
        const rules::QualifyingPrompt prompt = round.Current();
        round.Answer(reply(prompt.Title, prompt.PromptText));
    }
    return round.Verdict();
}

}  // namespace testing_support
