#pragma once

#include <array>
#include <functional>

#include "rules/game_state.h"
#include "rules/question_bank.h"

class QWidget;

namespace forms {
class Form;
}

namespace screens {

// The fourteen page windows, Form2 to Form15. A page is created and loaded
// the first time it is shown and kept, with its state, until the end.
class PageWindows {
  public:
    // The pages are owned forms of the main window, deleted with it;
    // questionConfirmed runs, at that step of a page's OK handler, each time
    // a page confirms a question.
    PageWindows(QWidget& mainWindow, rules::Module1& state,
                std::function<void()> questionConfirmed);
    PageWindows(const PageWindows&) = delete;
    PageWindows& operator=(const PageWindows&) = delete;

    // Shows page k (2 to 15), creating and loading it on first showing.
    void ShowPage(int page);
    // Closes every page that exists, Form2 first.
    void UnloadAll();
    // Page k, or nullptr when it was never shown.
    forms::Form* Page(int page) const;

  private:
    QWidget& m_mainWindow;
    rules::Module1& m_state;
    std::function<void()> m_questionConfirmed;
    // Owned by the main window.
    std::array<forms::Form*, rules::LastPage - rules::FirstPage + 1> m_pages{};
};

}  // namespace screens
