#pragma once

#include <QRectF>
#include <functional>

class QObject;

namespace forms {

// The game's scale on the screen. Twips map to pixels at the primary
// screen's logical DPI, unless the largest window would then not fit the
// screen's available area (the screen less its panels): then the scale is
// lowered until it fits, fonts with the geometry, so the windows keep their
// proportions. Followed while the program runs: a display change, a browser
// window resized, zoomed or turned.

// The size in twips of the largest window the program shows; nothing is
// scaled down before it is known.
void FitWindowsWithin(double width, double height);

// What design point sizes are multiplied by: below 1 where the game is
// scaled down to fit.
double FontScale();

// The available area of the primary screen, in twips from the screen's
// top left.
QRectF ScreenArea();

// Calls changed, for as long as context lives, after the scale or the
// available area has changed.
void OnScreenChange(QObject& context, std::function<void()> changed);

}  // namespace forms
