/*
 * Takes the name and then the replies one step at a time: Answer records into the shared state and
 * advances m_step, which decides what Current returns.
 */
#include "rules/qualifying_round.h"

#include <string>

namespace rules {

QualifyingRound::QualifyingRound(Module1& state) : m_state(state) {}

QualifyingPrompt QualifyingRound::Current() const {
    if (m_step == 0) {
        return {Text(NamePromptTitle), Text(NamePromptText)};
    }
    if (Finished()) {
        return {};
    }
    // Table rows count from 0, so step 20 reads row 19.
    const QualifyingQuestion& row = QualifyingTable[static_cast<std::size_t>(m_step - 1)];
    return {DecimalText(row.Number), Text(row.PromptText)};
}

void QualifyingRound::Answer(Text reply) {
    if (Finished()) {
        return;
    }
    if (m_step == 0) {
        m_state.PlayerName = std::move(reply);
    } else {
        // Exact equality: same length, same code unit at every position.
        const bool match =
            reply == QualifyingTable[static_cast<std::size_t>(m_step - 1)].ExpectedReply;
        // The comparison above has to come first, since this moves the reply away.
        m_state.QualifyReply[m_step] = std::move(reply);
        m_state.QualifyMark[m_step] = match ? 1 : 0;
    }
    ++m_step;
    if (Finished()) {
        int score = 0;
        for (int k = 1; k <= QualifyingQuestions; ++k) {
            score += m_state.QualifyMark[k];
        }
        m_state.QualifyScore = score;
    }
}

void QualifyingRound::Cancel() {
    Answer(Text());
}

QualifyVerdict QualifyingRound::Verdict() const {
    // QualifyScore can hold an earlier round's sum until this one finishes, hence the Finished
    // test; a score of exactly 5 admits.
    return Finished() && m_state.QualifyScore >= PassMark ? AdmittedVerdict : RefusedVerdict;
}

}  // namespace rules
