#include <memory>

#include "platform/platform.h"
#include "platform/x11/display_platform.h"
#include "platform/x11/utf8_locale.h"

// The desktop: Qt on X11 (display_platform.h says why X11), in a locale
// with UTF-8.

namespace {

// Held from the check until Qt has its own connection.
std::unique_ptr<DisplayCheck>& HeldDisplay() {
    static std::unique_ptr<DisplayCheck> display;
    return display;
}

}  // namespace

namespace platform {

bool PrepareStart(int argc, char* argv[]) {
    PreferUtf8CharacterSet();
    PreferX11Platform();
    HeldDisplay() = std::make_unique<DisplayCheck>(argc, argv);
    return !HeldDisplay()->Unreachable();
}

void ApplicationStarted(QApplication&) {
    HeldDisplay()->Close();
}

int Finished(int status) {
    return status;
}

}  // namespace platform
