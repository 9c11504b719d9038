#pragma once

#include <cmath>

namespace forms {

// The one conversion between twips and Qt's device-independent pixels.
// Geometry stays in twips everywhere else. A pixel stands for 1440 twips
// (an inch) over the screen's logical DPI, 15 at 96 dpi, so the designs'
// point sizes and their geometry grow together; it stands for more where
// the windows would not fit the screen otherwise (screen_fit.h).
double TwipsPerPixel();

inline int ToPixels(double twips) {
    return static_cast<int>(std::lround(twips / TwipsPerPixel()));
}
inline double ToTwips(double pixels) {
    return pixels * TwipsPerPixel();
}

}  // namespace forms
