#pragma once

#include "screens/forms/control_design.h"

namespace screens {

// The main window: the start panel, the results panel, the board of 42
// cells and the farewell.
const forms::WindowDesign& Form1Design();

// The credits of this computer version and the note on where the questions
// come from, shown on the board.
extern const std::u16string_view Label48Text;
extern const std::u16string_view Label52Text;

}  // namespace screens
