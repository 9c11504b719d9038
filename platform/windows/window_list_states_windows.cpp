#include "forms/window_list_states.h"

#include <windows.h>

#include <QWidget>

#include "platform/windows/under_wine.h"

// Windows keeps a tool window (Qt::Tool, which Qt makes WS_EX_TOOLWINDOW)
// off the taskbar and out of the Alt+Tab list. A form has no caption, so the
// tool window's smaller caption never shows. A window with an owner gets a
// taskbar entry only when it asks for one (WS_EX_APPWINDOW), for which Qt
// has no flag.
//
// Windows stacks a tool window among the others. Wine, though, hands X's
// window manager only the windows it takes for framed ones; a caption-less
// window that Windows shows without activating it (Qt shows every tool
// window so) it maps as an override-redirect window, which X keeps above
// every framed window: above the installer's messages and every other
// program's windows. A window with a system menu (WS_SYSMENU) Wine hands to
// the window manager, as Windows stacks it. On Windows itself the system
// menu would answer Alt+Space, so the form asks for it under Wine alone.

namespace forms {

void SkipTaskbarAndPager(QWidget& window) {
    // Called while the window is hidden: the flag takes effect when it is
    // shown, and setting it again would make its native window anew.
    if (window.isWindow() && window.windowType() != Qt::Tool) {
        Qt::WindowFlags flags = window.windowFlags() | Qt::Tool;
        if (UnderWine()) {
            flags |= Qt::WindowSystemMenuHint;
        }
        window.setWindowFlags(flags);
    }
}

void ListWhileMinimised(QWidget&, bool) {}

void KeepInTaskbar(QWidget& window) {
    const auto handle = reinterpret_cast<HWND>(window.winId());
    SetWindowLongPtrW(handle, GWL_EXSTYLE,
                      GetWindowLongPtrW(handle, GWL_EXSTYLE) | WS_EX_APPWINDOW);
}

}  // namespace forms
