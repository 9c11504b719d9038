#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

enum class ControlKind { Frame, Label, CommandButton, OptionButton, Shape, Line };

enum class Align { Left, Centre, Right };

// Where a colour comes from: the toolkit's default for the control, a fixed
// RGB value, or one of the system colours the designs name.
enum class ColourRole { Default, Rgb, HighlightedText, ButtonText };

struct Colour {
    ColourRole role = ColourRole::Default;
    std::uint32_t rgb = 0;  // 0xRRGGBB, used with ColourRole::Rgb
};

constexpr Colour Rgb(std::uint32_t rgb) {
    return {ColourRole::Rgb, rgb};
}
constexpr Colour HighlightedText{ColourRole::HighlightedText, 0};
constexpr Colour ButtonText{ColourRole::ButtonText, 0};

// Every text is set in Times New Roman; the size is in points.
struct FontDesign {
    double points = 0;  // 0: the toolkit's default
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// One control of a window design, owning its names and text. Positions and
// sizes are twips, relative to the parent (the window when parent is empty).
// For a Line, left/top is the start point and width/height the end point, in
// the parent's coordinates.
struct ControlDesign {
    ControlKind kind = ControlKind::Label;
    std::string name;
    std::string parent;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    std::u16string text;
    FontDesign font;
    Colour foreground;
    Colour background;
    Align align = Align::Left;
    bool transparent = false;  // labels: draw only the text over what lies beneath
    bool border = false;       // labels: single thin border; frames: line with caption
    bool takesClicks = false;  // labels: the player clicks it, a button to a screen reader
    bool visible = true;
    // What assistive technologies (a screen reader) read for the control
    // when its text alone does not say it; empty: the control's own text.
    std::u16string accessibleName;
    std::u16string accessibleDescription;
};

// A control with its kind, name, parent, box and text; the rest as designs
// default, for the caller to fill in.
inline ControlDesign Placed(ControlKind kind, std::string_view name, std::string_view parent,
                            double left, double top, double width, double height,
                            std::u16string_view text = {}, FontDesign font = {}) {
    ControlDesign control;
    control.kind = kind;
    control.name = name;
    control.parent = parent;
    control.left = left;
    control.top = top;
    control.width = width;
    control.height = height;
    control.text = text;
    control.font = font;
    return control;
}

// A whole window: its own properties, its controls in stacking order (later
// ones lie in front of earlier ones with the same parent), and the order in
// which the keyboard focus moves: names of its controls, of which those that
// take no focus are skipped; the first that takes it has the focus when the
// window is first shown.
struct WindowDesign {
    std::string name;
    std::u16string caption;
    std::u16string accessibleName;  // what a screen reader calls the window; empty: caption
    double width = 0;
    double height = 0;
    Colour background;
    std::vector<ControlDesign> controls;
    std::vector<std::string> tabOrder;
};

}  // namespace forms
