#pragma once

#include <array>
#include <list>
#include <string>
#include <string_view>

#include "screens/forms/control_design.h"

namespace screens {

// The design of one page window, Form2 to Form15, built from the one page
// layout, the page's own row of measures and names, and its three questions
// from the bank. The design owns the option captions it had to break into
// two lines; every other text is a view into constant data.
struct PageDesign {
    forms::WindowDesign window;
    std::list<std::u16string> ownTexts;  // a list keeps its elements in place

    PageDesign() = default;
    PageDesign(PageDesign&&) = default;
    PageDesign& operator=(PageDesign&&) = default;
    PageDesign(const PageDesign&) = delete;
    PageDesign& operator=(const PageDesign&) = delete;
};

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

// Builds the design of page k (2 to 15). Option widths come from the real
// font metrics, so a QApplication must exist.
PageDesign BuildPageDesign(int page);

}  // namespace screens
