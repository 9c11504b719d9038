#include "forms/focus_handoff.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>

namespace forms {

void HandFocusOver(const QWidget& from, const QWidget& to) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !from.isActiveWindow() ||
        !to.isVisible() || !to.isWindow()) {
        return;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 == nullptr ? nullptr : x11->connection();
    if (connection == nullptr) {
        return;
    }
    // The program holds the focus, so it may move it among its own windows.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(to.winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(connection);
}

}  // namespace forms
