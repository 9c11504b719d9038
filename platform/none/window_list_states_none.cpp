#include "forms/window_list_states.h"

// For systems whose window lists the game's windows do not reach (a web
// page) or has no way yet to keep them out of.

namespace forms {

void SkipTaskbarAndPager(QWidget&) {}

void ListWhileMinimised(QWidget&, bool) {}

void KeepInTaskbar(QWidget&) {}

}  // namespace forms
