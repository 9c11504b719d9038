#pragma once

#include "forms/control_design.h"

namespace screens {

// The main window: the start panel, the results panel, the board of 42
// cells and the farewell.
const forms::WindowDesign& Form1Design();

}  // namespace screens
