/*
 * Moves a form to its place on the available screen area, at once and again through a callback the
 * form keeps, and fits the game to the larger of the main window and a page in each direction.
 */
#include "screens/place_window.h"

#include <algorithm>

#include "forms/form.h"
#include "forms/forms_runtime.h"
#include "forms/screen_fit.h"
#include "screens/form1_design.h"
#include "screens/page_design.h"

namespace screens {

namespace {

void PlaceNow(forms::Form& form) {
    const Placement place =
        PlacementFor(forms::ScreenWidth(), forms::ScreenHeight(), form.Width(), form.Height());
    form.Move(forms::ScreenLeft() + place.left, forms::ScreenTop() + place.top);
}

}  // namespace

void PlaceWindow(forms::Form& form) {
    PlaceNow(form);
    // The callback holds the form by reference, so it must not run once the form is gone.
    form.KeepPlaced([&form] { PlaceNow(form); });
}

void FitGameWindows() {
    const forms::WindowDesign& main = Form1Design();
    forms::FitWindowsWithin(std::max(main.width, PageWidth), std::max(main.height, PageHeight));
}

}  // namespace screens
