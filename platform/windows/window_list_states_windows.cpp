#include "forms/window_list_states.h"

#include <windows.h>

#include <QWidget>

// Windows keeps a tool window (Qt::Tool, which Qt makes WS_EX_TOOLWINDOW)
// off the taskbar and out of the Alt+Tab list. A form has no caption, so the
// tool window's smaller caption never shows. A window with an owner gets a
// taskbar entry only when it asks for one (WS_EX_APPWINDOW), for which Qt
// has no flag.

namespace forms {

void SkipTaskbarAndPager(QWidget& window) {
    // Called while the window is hidden: the flag takes effect when it is
    // shown, and setting it again would make its native window anew.
    if (window.isWindow() && window.windowType() != Qt::Tool) {
        window.setWindowFlag(Qt::Tool);
    }
}

void ListWhileMinimised(QWidget&, bool) {}

void KeepInTaskbar(QWidget& window) {
    const auto handle = reinterpret_cast<HWND>(window.winId());
    SetWindowLongPtrW(handle, GWL_EXSTYLE,
                      GetWindowLongPtrW(handle, GWL_EXSTYLE) | WS_EX_APPWINDOW);
}

}  // namespace forms
