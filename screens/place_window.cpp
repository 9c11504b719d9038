#include "screens/place_window.h"

#include "screens/form.h"
#include "screens/forms_runtime.h"

namespace screens {

void PlaceWindow(Form& form) {
    const Placement place =
        PlacementFor(ScreenWidth(), ScreenHeight(), form.Width(), form.Height());
    form.Move(place.left, place.top);
}

}  // namespace screens
