#pragma once

// Gives every window the game's icon (the drawing of the desktop icon, built
// into the program) and names the desktop entry that starts the game, so
// task bars and docks show the right picture. Call once QApplication exists.
void ApplyDesktopIdentity();
