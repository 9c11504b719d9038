#pragma once

#include <array>
#include <string_view>

#include "forms/control_design.h"

namespace screens {

// Every page's size in twips: as wide as the main window and a little
// taller, so that it covers it.
constexpr double PageWidth = 11175;
constexpr double PageHeight = 7935;

// The names the controls of one question bear on a page. Options are listed
// by position, left to right.
struct SlotNames {
    std::string_view frame;
    std::string_view questionLabel;
    std::array<std::string_view, 4> options;
    std::string_view confirmLabel;
    std::string_view okButton;
};

// The names of the Top, Middle and Bottom questions of page k (2 to 15).
const std::array<SlotNames, 3>& PageSlotNames(int page);

// Builds the design of page k (2 to 15), Form2 to Form15, from the one page
// layout, the page's own row of measures and names, and its three questions
// from the bank. Option widths come from the real font metrics, so a
// QApplication must exist.
forms::WindowDesign BuildPageDesign(int page);

}  // namespace screens
