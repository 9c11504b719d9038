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

bool ReportUnreachableDisplay() {
    if (!UsesX11Platform()) {
        return false;
    }
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        std::fprintf(stderr, "quorvane: no graphical display (DISPLAY is not set); %s\n", Advice);
        return true;
    }
    // One connection, closed at once: the same check Qt makes, without its abort.
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool unreachable = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (unreachable) {
        std::fprintf(stderr, "quorvane: cannot open the display \"%s\"; %s\n", display.constData(),
                     Advice);
    }
    return unreachable;
}
