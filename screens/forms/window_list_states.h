#pragma once

class QWidget;

namespace forms {

// Asks the window manager to keep a top-level window out of the taskbar
// and the pager (window lists): _NET_WM_STATE_SKIP_TASKBAR and
// _NET_WM_STATE_SKIP_PAGER. Call it before every showing, while the window
// is unmapped: a window manager drops the states of a withdrawn window.
// Only on X11 (window_list_states_x11.cpp); elsewhere it does nothing
// (window_list_states_none.cpp).
void SkipTaskbarAndPager(QWidget& window);

}  // namespace forms
