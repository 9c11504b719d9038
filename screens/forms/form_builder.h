#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <map>
#include <string>
#include <string_view>

#include "screens/forms/control_design.h"

class QWidget;

namespace forms {

using ControlMap = std::map<std::string, QWidget*, std::less<>>;

// Builds the controls of a design inside its window, in table order, and
// applies the design's tab order. Returns the controls by name. Throws
// std::invalid_argument when the tab order names a control the design lacks.
ControlMap BuildControls(QWidget& window, const WindowDesign& design);

// Pieces of a design turned into Qt values.
QFont DesignFont(const FontDesign& font);
QColor DesignColour(const Colour& colour, const QColor& fallback);
QString DesignText(std::u16string_view text);
// A box in twips as a box in pixels; edges are rounded, so boxes that touch
// in twips touch in pixels.
QRect PixelRect(double left, double top, double width, double height);

}  // namespace forms
