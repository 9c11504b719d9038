#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "forms/control_design.h"

class QWidget;

namespace forms {

using ControlMap = std::map<std::string, QWidget*, std::less<>>;

// Builds the controls of a design inside its window, in table order, and
// applies the design's tab order. Returns the controls by name. Throws
// std::invalid_argument when the tab order names a control the design lacks.
ControlMap BuildControls(QWidget& window, const WindowDesign& design);

// Builds further controls into a window, in table order, and adds them to
// `controls`: each one's parent is the window or a control built before it.
void AddControls(QWidget& window, const std::vector<ControlDesign>& designs, ControlMap& controls);

// Gives the controls built from designs the boxes and fonts of the scale the
// game now has on the screen.
void FitControls(const std::vector<ControlDesign>& designs, const ControlMap& controls);

// The controls inside a panel that its design hides: the player sees none of
// them until the panel is shown, so they need not be built before.
struct WaitingControls {
    std::string panel;
    std::vector<ControlDesign> controls;  // in table order
};

// Takes out of a design the controls inside each panel it hides, which
// stays in the design itself, and returns them by panel. A panel that holds
// a control of the tab order keeps its controls, since the order is set up
// with the window.
std::vector<WaitingControls> TakeControlsOfHiddenPanels(WindowDesign& design);

// Pieces of a design turned into Qt values.
QFont DesignFont(const FontDesign& font);
QColor DesignColour(const Colour& colour, const QColor& fallback);
QString DesignText(std::u16string_view text);
// A box in twips as a box in pixels; edges are rounded, so boxes that touch
// in twips touch in pixels.
QRect PixelRect(double left, double top, double width, double height);

}  // namespace forms
