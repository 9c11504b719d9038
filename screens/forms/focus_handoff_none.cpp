#include "screens/forms/focus_handoff.h"

// For systems whose window managers choose no focus of their own when a
// window hides (Windows activates the next window; a web page has one).

namespace forms {

void HandFocusOver(const QWidget&, const QWidget&) {}

}  // namespace forms
