#pragma once

#include <functional>
#include <optional>

#include "forms/form.h"
#include "rules/game_state.h"
#include "rules/qualifying_round.h"
#include "screens/page_windows.h"

class QLabel;

namespace screens {

// Opens the modal text prompt with a title and a text and returns at once;
// the answer comes later: the typed text after OK, nothing after Cancel or
// closing.
using OpenPrompt = std::function<void(const rules::Text& title, const rules::Text& text,
                                      std::function<void(std::optional<rules::Text>)> answered)>;

// The main window: starts the qualifying round, shows its verdict, the
// board and the winnings, and ends the program from its exit control.
class Form1 : public forms::Form {
    Q_OBJECT

  public:
    Form1(rules::Module1& state, OpenPrompt prompt);

    PageWindows& Pages() { return m_pages; }

  protected:
    void Form_Load() override;
    void ControlsBuilt(std::string_view panel) override;
    // However the main window closes, the pages close after it and the
    // program ends.
    void closeEvent(QCloseEvent* event) override;

  private:
    void Command1_Click();
    void AskCurrentPrompt();
    void PromptAnswered(std::optional<rules::Text> reply);
    void Cell_Click(int cell);
    void Label49_Click();
    void ShowVerdict(const rules::QualifyVerdict& verdict);
    // Lbl1: the winnings as they stand.
    void ShowWinnings();
    void QuestionConfirmed();

    QLabel& LabelNamed(std::string_view name) const;

    rules::Module1& m_state;
    OpenPrompt m_prompt;
    // The qualifying round under way, while its prompts are up.
    std::optional<rules::QualifyingRound> m_round;
    PageWindows m_pages;
};

}  // namespace screens
