/*
 * Runs the qualifying round through a prompt passed in by the caller, so the logic needs no
 * window, and records each reply and mark in the shared state.
 */
#include "rules/qualifying_round.h"

#include <string>

namespace rules {

QualifyVerdict RunQualifyingRound(Module1& state, const Prompt& prompt) {
    state.PlayerName = prompt(Text(NamePromptTitle), Text(NamePromptText));

    int score = 0;
    for (const QualifyingQuestion& row : QualifyingTable) {
        Text reply = prompt(DecimalText(row.Number), Text(row.PromptText));
        // Exact equality: same length, same code unit at every position.
        const bool match = reply == row.ExpectedReply;
        // The move may empty reply, so the match is taken first.
        state.QualifyReply[row.Number] = std::move(reply);
        state.QualifyMark[row.Number] = match ? 1 : 0;
        score += state.QualifyMark[row.Number];
    }
    state.QualifyScore = score;

    return score >= PassMark ? AdmittedVerdict : RefusedVerdict;
}

}  // namespace rules
