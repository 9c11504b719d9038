#pragma once

class QApplication;

// What differs between the systems the game runs on, around the one
// application object. Each system's folder, platform/<name>/, has its own
// platform_<name>.cpp, which the build chooses; main() calls these three in
// order.
namespace platform {

// Runs before the application object exists. Returns false when the game
// cannot start here, having said why.
bool PrepareStart(int argc, char* argv[]);

// Runs once the application object exists, before any window is built.
void ApplicationStarted(QApplication& app);

// Runs when the event loop has ended; returns the program's exit status.
// Where the loop never returns (the web) it is never called.
int Finished(int status);

}  // namespace platform
