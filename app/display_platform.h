#pragma once

// The game places and stacks its windows itself, which X11 allows and a
// Wayland compositor does not; on a Wayland desktop it runs through
// XWayland. Both run before the application object exists.

// Chooses Qt's X11 platform unless the user has named one in QT_QPA_PLATFORM.
void PreferX11Platform();

// True when the chosen platform is X11 and its display cannot be reached;
// one line saying so has then been written to standard error. Qt's own X11
// plugin would abort instead.
bool ReportUnreachableDisplay();
