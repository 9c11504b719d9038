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

// Moves the window to PlacementFor the primary screen's available area (the
// screen less its panels), keeping its size, and moves it so again whenever
// the screen changes.
void PlaceWindow(forms::Form& form);

// Scales the game down where its windows would not fit the screen's
// available area: the largest of them, a page, must fit whole.
void FitGameWindows();

}  // namespace screens
