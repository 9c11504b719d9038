/*
 * Does nothing with the application given and installs no filter.
 */
#include "forms/blocked_windows.h"

namespace forms {

void KeepPromptInFrontOfBlockedWindows(QApplication&) {}

}  // namespace forms
