#pragma once

#include "rules/game_state.h"
#include "rules/qualifying_round.h"
#include "screens/forms/form.h"
#include "screens/page_windows.h"

class QLabel;

namespace screens {

// The main window: starts the qualifying round, shows its verdict, the
// board and the winnings, and ends the program from its exit control.
class Form1 : public forms::Form {
    Q_OBJECT

  public:
    Form1(rules::Module1& state, rules::Prompt prompt);

    PageWindows& Pages() { return m_pages; }

  protected:
    void Form_Load() override;
    void ControlsBuilt(std::string_view panel) override;
    // However the main window closes, the pages close after it and the
    // program ends.
    void closeEvent(QCloseEvent* event) override;

  private:
    void Command1_Click();
    void Cell_Click(int cell);
    void Label49_Click();
    void ShowVerdict(const rules::QualifyVerdict& verdict);
    // Lbl1: the winnings as they stand.
    void ShowWinnings();
    void QuestionConfirmed();

    QLabel& LabelNamed(std::string_view name) const;

    rules::Module1& m_state;
    rules::Prompt m_prompt;
    PageWindows m_pages;
};

}  // namespace screens
