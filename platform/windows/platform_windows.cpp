#include "platform/platform.h"

#include <windows.h>

#include "platform/windows/under_wine.h"

#include <QByteArray>
#include <QtGlobal>

// Windows: Qt's own platform plugin. The game's windows keep out of the
// taskbar as tool windows (the forms layer's window_list_states_windows.cpp).

namespace {

// The installer and the uninstaller look for this mutex and ask for the game
// to be closed while it exists: Windows keeps a running program's files
// locked. Windows closes the handle when the process ends, however it ends.
constexpr wchar_t RunningMutex[] = L"Local\\Quorvane.Running";

}  // namespace

namespace platform {

bool PrepareStart(int, char*[]) {
    CreateMutexW(nullptr, FALSE, RunningMutex);
    // Windows smooths text of every size (ClearType). Under Wine its font
    // engine smooths in grey and, as the fonts ask for small sizes, not at
    // all below them; Qt's FreeType engine smooths every size. Wine passes
    // on no QT_ variable of the host's, so it is chosen here, unless the
    // user has named a platform.
    if (forms::UnderWine() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArray("windows:fontengine=freetype"));
    }
    return true;
}

void ApplicationStarted(QApplication&) {}

int Finished(int status) {
    return status;
}

}  // namespace platform
