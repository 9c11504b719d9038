#pragma once

#include <string>

struct xcb_connection_t;

// The game places and stacks its windows itself, which X11 allows and a
// Wayland compositor does not; on a Wayland desktop it runs through
// XWayland. Both run before the application object exists.

// Chooses Qt's X11 platform unless the user has named one in QT_QPA_PLATFORM.
void PreferX11Platform();

// The platform and the X display Qt will take, read as Qt reads them: its
// command-line options -platform and -display (also with two dashes; the
// last one given counts) before QT_QPA_PLATFORM and DISPLAY. The platform
// is the first one of a list ("xcb;wayland") without its options
// ("xcb:option").
struct QtDisplay {
    std::string platform;
    std::string display;
};
QtDisplay ChosenDisplay(int argc, const char* const* argv);

// When the chosen platform is X11, connects to its display, and when that
// fails writes one line saying so to standard error (Qt's own X11 plugin
// would abort instead). The connection is held until Close(), to be called
// once Qt has its own: an X server whose last client leaves resets itself
// and may refuse the next one for a moment.
class DisplayCheck {
  public:
    DisplayCheck(int argc, const char* const* argv);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    bool Unreachable() const { return m_unreachable; }
    void Close();

  private:
    xcb_connection_t* m_connection = nullptr;
    bool m_unreachable = false;
};
