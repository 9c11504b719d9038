/*
 * Works out which platform and display Qt will open and tries that display first.
 * PreferX11Platform() has to run before DisplayCheck: with QT_QPA_PLATFORM empty and no option
 * given, the platform name would be empty and the check skipped. A failure is reported once on
 * standard error and kept in m_unreachable.
 */
#include "platform/x11/display_platform.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <string_view>

namespace {
constexpr char Advice[] = "start it from a desktop session or set DISPLAY";

std::string PlatformName(std::string_view choice) {
    // "xcb:option;wayland" loses ";wayland" here and ":option" next, leaving "xcb". Without a
    // separator, find() gives npos and the text stays whole.
    choice = choice.substr(0, choice.find(';'));
    return std::string(choice.substr(0, choice.find(':')));
}
}  // namespace

void PreferX11Platform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

QtDisplay ChosenDisplay(int argc, const char* const* argv) {
    std::string platform = qgetenv("QT_QPA_PLATFORM").toStdString();
    std::string display = qgetenv("DISPLAY").toStdString();
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        // Qt takes "--platform" for "-platform"; an option's value is the
        // next argument, whatever it looks like.
        if (option.starts_with("--")) {
            option.remove_prefix(1);
        }
        // An option in last place has no value and is ignored. Given "-display -platform xcb", the
        // display becomes "-platform" and "xcb" is passed over.
        if (i + 1 < argc && (option == "-platform" || option == "-display")) {
            (option == "-platform" ? platform : display) = argv[++i];
        }
    }
    return {PlatformName(platform), display};
}

DisplayCheck::DisplayCheck(int argc, const char* const* argv) {
    const QtDisplay chosen = ChosenDisplay(argc, argv);
    if (chosen.platform != "xcb") {
        return;
    }
    const std::string& display = chosen.display;
    if (display.empty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        // A Wayland session without XWayland.
        std::fprintf(stderr,
                     "quorvane: no X display in this Wayland session (DISPLAY is not set); "
                     "install XWayland, or set QT_QPA_PLATFORM=wayland\n");
        m_unreachable = true;
        return;
    }
    if (display.empty()) {
        std::fprintf(stderr, "quorvane: no graphical display (DISPLAY is not set); %s\n", Advice);
        m_unreachable = true;
        return;
    }
    m_connection = xcb_connect(display.c_str(), nullptr);
    // xcb_connect() does not return null on failure but a connection in an error state, which must
    // still be disconnected, hence Close() below.
    if (xcb_connection_has_error(m_connection) != 0) {
        std::fprintf(stderr, "quorvane: cannot open the display \"%s\"; %s\n", display.c_str(),
                     Advice);
        m_unreachable = true;
        Close();
    }
}
DisplayCheck::~DisplayCheck() {
    Close();
}

// Clearing the pointer lets the destructor run after an earlier Close() without disconnecting
// twice.
void DisplayCheck::Close() {
    if (m_connection != nullptr) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
}
