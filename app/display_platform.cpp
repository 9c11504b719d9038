/*
 * Puts a default Qt platform into the environment and tests the X display. PreferX11Platform has
 * to run before a DisplayCheck is built, because the constructor reads QT_QPA_PLATFORM and skips
 * the test when it is unset. A failed test leaves only the flag set, with no connection held.
 */
#include "app/display_platform.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>

namespace {
constexpr char Advice[] = "start it from a desktop session or set DISPLAY";

// QT_QPA_PLATFORM may carry options after a colon ("xcb:option").
bool UsesX11Platform() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform == "xcb" || platform.startsWith("xcb:");
}
}  // namespace

void PreferX11Platform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

DisplayCheck::DisplayCheck() {
    if (!UsesX11Platform()) {
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        // A Wayland session without XWayland.
        std::fprintf(stderr,
                     "quorvane: no X display in this Wayland session (DISPLAY is not set); "
                     "install XWayland, or set QT_QPA_PLATFORM=wayland\n");
        m_unreachable = true;
        return;
    }
    if (display.isEmpty()) {
        std::fprintf(stderr, "quorvane: no graphical display (DISPLAY is not set); %s\n", Advice);
        m_unreachable = true;
        return;
    }
    m_connection = xcb_connect(display.constData(), nullptr);
    // xcb_connect returns a non-null object even when it fails, so the error is asked for
    // separately and Close must still free that object.
    if (xcb_connection_has_error(m_connection) != 0) {
        std::fprintf(stderr, "quorvane: cannot open the display \"%s\"; %s\n", display.constData(),
                     Advice);
        m_unreachable = true;
        Close();
    }
}

DisplayCheck::~DisplayCheck() {
    Close();
}

void DisplayCheck::Close() {
    if (m_connection != nullptr) {
        xcb_disconnect(m_connection);
        // Cleared so that the destructor does not disconnect again after an earlier Close.
        m_connection = nullptr;
    }
}
