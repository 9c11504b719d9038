#pragma once

class QWidget;

namespace forms {

// Moves the keyboard focus from one of the program's top-level windows to
// another before the first one is hidden. A window manager that sees the
// focused window go first reverts the focus and chooses where it goes: openbox
// then chooses no window at all when the rest are kept off the taskbar, even
// if the program asked for one meanwhile. Handing the focus over while the
// program still holds it is the X11 way that leaves the manager nothing to
// choose. Only on X11 (focus_handoff_x11.cpp); elsewhere it does nothing
// (focus_handoff_none.cpp).
void HandFocusOver(const QWidget& from, const QWidget& to);

}  // namespace forms
