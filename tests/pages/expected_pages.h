/*
 * Holds the expected values that page tests compare real windows and designs against. A test names
 * a place by page, 2 to 15, and slot, 0 to 2 from top to bottom; PageRow then gives the measures,
 * SlotNames the control names and QuestionOf the question number. Measures stay in twips until Px
 * or PxRect converts them through forms::ToPixels, so pixel comparisons follow the scale in use.
 * RunPagesTest sets up the application and runs one test class in it.
 */
#pragma once

// What the fourteen page windows must look like, written out independently
// of the program's own page table: measures in twips, names, tab orders.

#include <QApplication>
#include <QRect>
#include <QString>
#include <QTest>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "forms/forms_runtime.h"
#include "forms/twips.h"

namespace expected {

// Two origins are mixed here: frameTop and okTop count from the window's top, while optionTop
// counts from the top of the frame, which is the parent of the options.
struct Question {
    int frameTop;
    int frameHeight;
    int labelHeight;
    int optionTop;
    int okTop;
};

struct Page {
    int page;
    int width;
    std::array<Question, 3> questions;  // Top, Middle, Bottom
    int okLeft;
};

constexpr int PageHeight = 7935;

// clang-format off
constexpr std::array<Page, 14> Pages{{
    {2, 11175, {{{120, 1815, 495, 960, 1920}, {2640, 1815, 495, 960, 4440}, {5160, 1815, 495, 960, 6960}}}, 5930},
    {3, 11175, {{{120, 1815, 495, 960, 1920}, {2640, 1815, 495, 960, 4440}, {5160, 1815, 495, 960, 6960}}}, 5930},
    {4, 11175, {{{120, 1815, 495, 960, 1920}, {2520, 1815, 495, 960, 4320}, {4920, 2055, 495, 960, 6960}}}, 5930},
    {5, 11175, {{{120, 1815, 495, 960, 1920}, {2520, 1815, 495, 960, 4320}, {4920, 2055, 735, 1200, 6960}}}, 5930},
    {6, 11175, {{{120, 1815, 495, 960, 1920}, {2640, 1815, 495, 960, 4440}, {5160, 1815, 495, 960, 6960}}}, 5925},
    {7, 11175, {{{120, 1815, 495, 960, 1920}, {2640, 1815, 495, 960, 4440}, {5160, 1815, 495, 960, 6960}}}, 5925},
    {8, 11175, {{{120, 1815, 495, 960, 1920}, {2520, 1815, 495, 960, 4320}, {4920, 2055, 735, 1200, 6960}}}, 5925},
    {9, 11175, {{{120, 1815, 495, 960, 1920}, {2640, 1815, 495, 960, 4440}, {5160, 1815, 735, 960, 6960}}}, 5925},
    {10, 11190, {{{120, 1815, 495, 960, 1920}, {2640, 1815, 495, 960, 4440}, {5160, 1815, 735, 960, 6960}}}, 5925},
    {11, 11175, {{{120, 1815, 495, 960, 1920}, {2520, 1815, 495, 960, 4320}, {4920, 2175, 735, 1320, 7080}}}, 5925},
    {12, 11175, {{{120, 2055, 1215, 1200, 2160}, {2760, 1815, 735, 960, 4560}, {5160, 1935, 735, 960, 7080}}}, 5925},
    {13, 11175, {{{120, 1815, 495, 960, 1920}, {2640, 1815, 495, 960, 4440}, {5160, 1815, 495, 960, 6960}}}, 5925},
    {14, 11175, {{{120, 1815, 495, 960, 1920}, {2640, 1815, 495, 960, 4440}, {5160, 1935, 735, 1080, 7080}}}, 5925},
    {15, 11175, {{{120, 1815, 495, 960, 1920}, {2520, 2055, 735, 1200, 4560}, {5160, 1935, 735, 960, 7080}}}, 5925},
}};
// clang-format on

inline const Page& PageRow(int page) {
    // The table starts at page 2, so page 2 reads entry 0 and page 15 entry 13. The index is not
    // checked; callers must stay within 2 to 15.
    return Pages[static_cast<std::size_t>(page - 2)];
}

// The frame's left edge is measured in the window, the label's left and top inside the frame.
constexpr int FrameLeft = 120;
constexpr int FrameWidth = 10935;
constexpr int LabelLeft = 120;
constexpr int LabelTop = 360;
constexpr int LabelWidth = 10695;

inline std::array<int, 4> OptionLefts(int page, int slot) {
    // The whole row of this one question sits 120 twips further left; the steps between options
    // are the same as elsewhere.
    if (page == 12 && slot == 0) {
        return {240, 2880, 5640, 8400};
    }
    return {360, 3000, 5760, 8520};
}
inline int OptionHeight(int page, int slot) {
    // The taller options leave room for captions of two lines.
    return page == 4 && slot == 2 ? 615 : 375;
}

struct Names {
    std::string frame;
    std::string label;
    std::array<std::string, 4> options;  // positions 1 to 4, left to right
    std::string confirm;
    std::string ok;
};

// Options are listed as they stand on screen, and outside page 2's top question their numbers fall
// from left to right. A position must therefore not be worked out from the number in the name.
inline Names SlotNames(int page, int slot) {
    switch (slot) {
        case 0:
            if (page == 2) {
                return {"Frame1",
                        "Label1",
                        {"Option1", "Option2", "Option3", "Option4"},
                        "Label4",
                        "Command1"};
            }
            return {"Frame1",
                    page == 10 ? "R" : "Label4",
                    {"Option16", "Option15", "Option14", "Option13"},
                    "Label1",
                    "Command1"};
        case 1:
            return {"Frame2",
                    "Label2",
                    {"Option8", "Option7", "Option6", "Option5"},
                    "Label6",
                    "Command2"};
        default:
            return {"Frame3",
                    "Label3",
                    {"Option12", "Option11", "Option10", "Option9"},
                    "Label7",
                    "Command3"};
    }
}

// The whole tab order of a page, names that take no focus included.
inline std::vector<std::string> TabOrder(int page) {
    if (page == 2) {
        return {"Frame1",   "Label1",   "Option1",  "Option2", "Option3", "Option4",  "Frame2",
                "Option5",  "Option6",  "Option7",  "Option8", "Label2",  "Frame3",   "Option9",
                "Option10", "Option11", "Option12", "Label3",  "Label5",  "Command1", "Label4",
                "Command2", "Label6",   "Command3", "Label7"};
    }
    // On these two pages the order begins with the middle question, not the top one.
    if (page == 4 || page == 5) {
        return {"Frame2",   "Option5",  "Option6",  "Option7",  "Option8",  "Label2",
                "Frame3",   "Option9",  "Option10", "Option11", "Option12", "Label3",
                "Command1", "Command2", "Command3", "Frame1",   "Option13", "Option14",
                "Option15", "Option16", "Label4",   "Label1",   "Label6",   "Label7"};
    }
    return {"Frame1",   "Option16", "Option15", "Option14", "Option13", page == 10 ? "R" : "Label4",
            "Command3", "Command2", "Command1", "Frame3",   "Option12", "Option11",
            "Option10", "Option9",  "Label3",   "Frame2",   "Option8",  "Option7",
            "Option6",  "Option5",  "Label2",   "Label7",   "Label6",   "Label1"};
}

// Twips to the pixels a box occupies at the screen's scale: edges are rounded.
inline int Px(double twips) {
    return forms::ToPixels(twips);
}
inline QRect PxRect(double left, double top, double width, double height) {
    // Both edges are rounded and the size is their difference. At 12 twips to the pixel a left of
    // 4780 and a width of 375 give edges 398 and 430, so 32 pixels, where 375 alone would round to
    // 31.
    return QRect(Px(left), Px(top), Px(left + width) - Px(left), Px(top + height) - Px(top));
}

inline int QuestionOf(int page, int slot) {
    // Questions count from 1, three to a page: page 2 slot 0 is 1, page 14 slot 2 is 3 * 12 + 2 +
    // 1 = 39.
    return 3 * (page - 2) + slot + 1;
}

}  // namespace expected

// Runs a test class in an application prepared as the game prepares its own.
template <typename TestClass>
int RunPagesTest(int argc, char** argv) {
    // The application must exist before any widget or font is made, so it comes before the test
    // object and, as a local, is destroyed after it.
    QApplication app(argc, argv);
    forms::PrepareApplication(app);
    TestClass test;
    return QTest::qExec(&test, argc, argv);
}
