#pragma once

struct xcb_connection_t;

// The game places and stacks its windows itself, which X11 allows and a
// Wayland compositor does not; on a Wayland desktop it runs through
// XWayland. Both run before the application object exists.

// Chooses Qt's X11 platform unless the user has named one in QT_QPA_PLATFORM.
void PreferX11Platform();

// When the chosen platform is X11, connects to its display, and when that
// fails writes one line saying so to standard error (Qt's own X11 plugin
// would abort instead). The connection is held until Close(), to be called
// once Qt has its own: an X server whose last client leaves resets itself
// and may refuse the next one for a moment.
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
