#pragma once

class QApplication;

namespace forms {

// A window that an open prompt blocks, once clicked or given the focus by
// the window manager, puts the prompt in front of it with the focus. A
// window manager raises the window clicked and focuses it, and may refuse
// Qt's own request to activate the prompt instead (xfwm4 does): the player
// then sees a window that takes no input while the prompt, one the player
// moved over it too, lies under it. On X11 (blocked_windows_x11.cpp);
// elsewhere the system keeps the prompt above by itself
// (blocked_windows_none.cpp).
void KeepPromptInFrontOfBlockedWindows(QApplication& app);

}  // namespace forms
