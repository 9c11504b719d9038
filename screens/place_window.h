#pragma once

namespace forms {
class Form;
}

namespace screens {

struct Placement {
    double left;
    double top;
};

// The placement rule of every window, in twips: centred across, a fifth of
// the free height above. Real numbers, not rounded, not clamped.
constexpr Placement PlacementFor(double screenWidth, double screenHeight, double windowWidth,
                                 double windowHeight) {
    return {(screenWidth - windowWidth) / 2, (screenHeight - windowHeight) / 5};
}

// Moves the window to PlacementFor the primary screen, keeping its size.
void PlaceWindow(forms::Form& form);

}  // namespace screens
