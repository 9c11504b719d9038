#include <xcb/xcb.h>

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>

#include "app/platform.h"

// The desktop: Qt on X11. The game places and stacks its windows itself,
// which X11 allows and a Wayland compositor does not; on a Wayland desktop
// it runs through XWayland.

namespace {
constexpr char Advice[] = "start it from a desktop session or set DISPLAY";

// QT_QPA_PLATFORM may carry options after a colon ("xcb:option").
bool UsesX11Platform() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform == "xcb" || platform.startsWith("xcb:");
}

// Chooses Qt's X11 platform unless the user has named one in QT_QPA_PLATFORM.
void PreferX11Platform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

// When the chosen platform is X11, connects to its display, and when that
// fails writes one line saying so to standard error (Qt's own X11 plugin
// would abort instead). The connection is held until Close(), called once
// Qt has its own: an X server whose last client leaves resets itself and
// may refuse the next one for a moment.
class DisplayCheck {
  public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    bool Unreachable() const { return m_unreachable; }
    void Close();

  private:
    xcb_connection_t* m_connection = nullptr;
    bool m_unreachable = false;
};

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
        m_connection = nullptr;
    }
}

DisplayCheck* HeldDisplay() {
    static DisplayCheck display;
    return &display;
}

}  // namespace

namespace platform {

bool PrepareStart() {
    PreferX11Platform();
    return !HeldDisplay()->Unreachable();
}

void ApplicationStarted(QApplication&) {
    HeldDisplay()->Close();
}

int Finished(int status) {
    return status;
}

}  // namespace platform
