#include "forms/focus_handoff.h"

// Where no window manager chooses the focus (Windows activates the next
// window itself; a web page has one), Qt's own handing over is enough.

namespace forms {

void HandFocusOver(const QWidget&, const QWidget&) {}

}  // namespace forms
