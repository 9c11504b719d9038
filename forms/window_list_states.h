#pragma once

class QWidget;

namespace forms {

// Asks the window manager to keep a top-level window out of the taskbar
// and the pager (window lists): _NET_WM_STATE_SKIP_TASKBAR and
// _NET_WM_STATE_SKIP_PAGER. Call it before every showing, while the window
// is unmapped: a window manager drops the states of a withdrawn window.
// On X11 (window_list_states_x11.cpp); on Windows the window becomes a
// tool window, which has no taskbar button and is left out of Alt+Tab
// (window_list_states_windows.cpp); elsewhere it does nothing
// (window_list_states_none.cpp).
void SkipTaskbarAndPager(QWidget& window);

// Lists a mapped window kept off the taskbar and the pager while the window
// manager has it minimised, so that the player finds it there, and keeps it
// off again once it is shown. On X11 alone; Windows shows a minimised tool
// window as a small bar of its own, and on the web nothing minimises.
void ListWhileMinimised(QWidget& window, bool minimised);

// Gives a top-level window that belongs to another (a prompt) its own
// taskbar entry, as an X11 window manager gives every window not kept off
// it. Only Windows needs it (WS_EX_APPWINDOW), since it lists no window
// that has an owner; elsewhere it does nothing. Call it before showing.
void KeepInTaskbar(QWidget& window);

}  // namespace forms
