#pragma once

#include <array>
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

// One prompt of the round: its title and its text.
struct QualifyingPrompt {
    Text Title;
    Text PromptText;
};

// The qualifying round, one prompt at a time: the name first, then the
// twenty questions in order. Each answer is written into the state as it
// comes (the name, the reply and its mark); once the last one is in, the
// score is written and the verdict is ready. A round that is answered to
// its end leaves the winnings and the answer flags alone. Answers after the
// last prompt change nothing.
class QualifyingRound {
  public:
    explicit QualifyingRound(Module1& state);

    // The prompt that is up now; empty once the round has finished.
    QualifyingPrompt Current() const;
    // The typed text after OK.
    void Answer(Text reply);
    // Cancel, or the prompt closed: the empty reply.
    void Cancel();
    bool Finished() const { return m_step > QualifyingQuestions; }
    // The outcome of the replies so far; the round's verdict once finished.
    QualifyVerdict Verdict() const;

  private:
    Module1& m_state;
    // 0 while the name is asked, k while question k is.
    int m_step = 0;
};

}  // namespace rules
