/*
 * Places a form by its size at the time of the call, so size it before placing it.
 */
#include "screens/place_window.h"

#include "screens/forms/form.h"
#include "screens/forms/forms_runtime.h"

namespace screens {

void PlaceWindow(forms::Form& form) {
    const Placement place =
        PlacementFor(forms::ScreenWidth(), forms::ScreenHeight(), form.Width(), form.Height());
    form.Move(place.left, place.top);
}

}  // namespace screens
