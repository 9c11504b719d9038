#pragma once

#include "forms/form.h"
#include "rules/game_state.h"

class QCloseEvent;

namespace screens {

// One page window, Form2 to Form15: three questions, each with its frame of
// four options and its OK button. Choosing an option records the question's
// answer flag; an OK button confirms its question, says so (the main window
// then shows the winnings), closes the question and hides the page.
class PageForm : public forms::Form {
    Q_OBJECT

  public:
    // A page with an owner belongs to the owner's window.
    PageForm(int page, rules::Module1& state, QWidget* owner = nullptr);

  signals:
    // A question was confirmed and the winnings may have changed. Connected
    // directly, so that its handler runs at that step of the OK handler.
    void QuestionConfirmed();

  protected:
    void Form_Load() override;
    // The page leaves the screen only through its OK buttons: a close asked
    // for by the window system is refused while the program keeps the page.
    void closeEvent(QCloseEvent* event) override;

  private:
    int QuestionOfSlot(int slot) const;
    void Option_Click(int slot, int position);
    void Command_Click(int slot);

    int m_page;
    rules::Module1& m_state;
};

}  // namespace screens
