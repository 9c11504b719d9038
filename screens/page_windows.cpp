#include "screens/page_windows.h"

#include "screens/form.h"

namespace screens {

// PLACEHOLDER until the page windows exist: cells open nothing yet.
PageWindows::PageWindows(rules::Module1& state, QLabel& winningsFigure)
    : m_state(state), m_winningsFigure(winningsFigure) {}

PageWindows::~PageWindows() = default;

void PageWindows::ShowPage(int) {}

void PageWindows::UnloadAll() {}

Form* PageWindows::Page(int) const { return nullptr; }

}  // namespace screens
