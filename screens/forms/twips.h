#pragma once

#include <cmath>

namespace forms {

// The one conversion between twips and Qt's device-independent pixels.
// Geometry stays in twips everywhere else; Qt scales pixels for high-DPI
// screens by itself.
constexpr double TwipsPerPixel = 15.0;

inline int ToPixels(double twips) {
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}
constexpr double ToTwips(double pixels) {
    return pixels * TwipsPerPixel;
}

}  // namespace forms
