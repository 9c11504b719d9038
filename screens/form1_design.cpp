/*
 * Describes the main window as data: one list of controls with their places, texts, fonts and
 * spoken descriptions, which Form1 hands to its Form base. The list runs from back to front, so
 * the order of the push_back calls decides what covers what, and a panel comes before the controls
 * that name it as parent. Form1 looks controls up by the names given here, so a name changed here
 * must change there too. The design is built once, on the first request, and shared from then on.
 */
#include "screens/form1_design.h"

#include <array>
#include <string>

#include "rules/game_state.h"
#include "rules/question_bank.h"
#include "screens/version.h"

namespace screens {

namespace {

// Who made this computer version, and where the questions come from.
std::u16string Label48Text() {
    // The text is joined at run time, so it is returned as an owned string; the temporary lives
    // until the push_back statement that uses it ends.
    return std::u16string(u"Компьютерная версия: команда Quorvane, выпуск ") + ProgramVersion;
}
constexpr std::u16string_view Label52Text =
    u"Вопросы подобраны в духе школьных математических олимпиад и викторин.";

// The board's cells lie in rows of touching 600 x 600 squares.
struct CellRow {
    int row;
    // Both ends are inclusive. Together the rows must give the cells 1 to 42 once each, because
    // Form1 connects a click to every label from Label1 to Label42.
    int firstCell;
    int lastCell;
    double top;
};

// The rows pair into three prize bands: cells 1 to 18, 19 to 32 and 33 to 42, captioned by Label43
// to Label45. Tops within a pair differ by 600, one cell; between pairs they differ by 720, which
// leaves a gap of 120.
constexpr std::array<CellRow, 6> CellRows{{
    {1, 1, 9, 360},
    {2, 10, 18, 960},
    {3, 19, 25, 1680},
    {4, 26, 32, 2280},
    {5, 33, 37, 3000},
    {6, 38, 42, 3600},
}};
constexpr double CellsLeft = 4800;
constexpr double CellSize = 600;

// Cell n is the label "Label<n>" showing its number; a screen reader adds
// its question and prize.
void AddCells(std::vector<forms::ControlDesign>& controls) {
    for (const CellRow& row : CellRows) {
        for (int n = row.firstCell; n <= row.lastCell; ++n) {
            // Cell 12 is the third of row 2: its left is 4800 + 600 * (12 - 10) = 6000 and its top
            // 960.
            forms::ControlDesign cell = forms::Placed(
                forms::ControlKind::Label, "Label" + std::to_string(n), "Frame1",
                CellsLeft + CellSize * (n - row.firstCell), row.top, CellSize, CellSize);
            cell.text = rules::DecimalText(n);
            cell.font = {20.25, true, false, false};
            cell.foreground = forms::HighlightedText;
            cell.background = forms::Rgb(0xC00000);
            cell.align = forms::Align::Centre;
            cell.border = true;
            // Makes the label a button to a screen reader as well; on a click Form1 opens the
            // question's page and then hides the cell.
            cell.takesClicks = true;
            // For cell 12 the prize is 500, the last of that tier. PrizeLadder throws for a number
            // outside 1 to 42, so a row reaching past 42 would stop the design from being built.
            cell.accessibleDescription = u"Вопрос " + rules::DecimalText(n) + u", приз " +
                                         rules::DecimalText(rules::PrizeLadder(n)) + u" руб.";
            controls.push_back(cell);
        }
    }
}

// The empty parent name puts the panel directly on the window.
forms::ControlDesign Panel(std::string_view name, double left, double top, double width,
                           double height, std::u16string_view caption, std::uint32_t background) {
    forms::ControlDesign panel =
        forms::Placed(forms::ControlKind::Frame, name, "", left, top, width, height);
    panel.text = caption;
    panel.background = forms::Rgb(background);
    return panel;
}

// A transparent label, the kind most of the window is made of.
forms::ControlDesign TransparentLabel(std::string_view name, std::string_view parent, double left,
                                      double top, double width, double height,
                                      std::u16string_view text, forms::FontDesign font,
                                      forms::Colour foreground, forms::Align align) {
    forms::ControlDesign label =
        forms::Placed(forms::ControlKind::Label, name, parent, left, top, width, height);
    label.text = text;
    label.font = font;
    label.foreground = foreground;
    label.align = align;
    label.transparent = true;
    return label;
}

forms::WindowDesign MakeForm1Design() {
    constexpr forms::FontDesign Verdict{12.75, true, true, false};
    constexpr forms::FontDesign Figure{26.25, true, false, false};
    constexpr forms::FontDesign BandCaption{20.25, true, false, false};

    forms::WindowDesign design;
    design.name = "Form1";
    design.caption = u"Quorvane";
    design.width = 11175;
    design.height = 7920;
    design.background = forms::Rgb(0xFFC080);
    std::vector<forms::ControlDesign>& c = design.controls;

    // The farewell belongs to the window and lies behind every panel.
    forms::ControlDesign farewell =
        TransparentLabel("Label51", "", 120, 1560, 10935, 1455, u"До свидания!",
                         {48, true, true, false}, forms::Rgb(0xC00000), forms::Align::Centre);
    // Form1 shows it to a player who is not admitted, after hiding the board, whose box from 0 to
    // 4575 down would cover the farewell's 1560 to 3015.
    farewell.visible = false;
    // The list takes a copy, so a property set on the local after this line would not reach the
    // design. The same goes for the locals below.
    c.push_back(farewell);

    forms::ControlDesign board = Panel("Frame1", 0, 0, 11175, 4575, u"Удачи!!!", 0x000000);
    board.visible = false;
    // Read in place of the caption, which wishes luck and does not say what the panel is.
    board.accessibleName = u"Табло";
    c.push_back(board);
    // Behind the cells of rows 1 and 2, uncovered as they are removed.
    c.push_back(TransparentLabel("Label52", "Frame1", 4920, 360, 5175, 855, Label52Text,
                                 {12, false, false, false}, forms::Rgb(0xFFFFFF),
                                 forms::Align::Centre));
    c.push_back(TransparentLabel("Label50", "Frame1", 120, 310, 4575, 495, u"Quorvane",
                                 {14.25, true, true, true}, forms::Rgb(0xFFFFFF),
                                 forms::Align::Centre));
    c.push_back(TransparentLabel("Label48", "Frame1", 9000, 3240, 2055, 1215, Label48Text(),
                                 {9.75, false, true, false}, forms::HighlightedText,
                                 forms::Align::Centre));
    c.push_back(TransparentLabel("Label43", "Frame1", 720, 1080, 2895, 495, u"100 - 1 000 руб.",
                                 BandCaption, forms::HighlightedText, forms::Align::Left));
    c.push_back(TransparentLabel("Label44", "Frame1", 720, 2400, 3615, 495, u"2 000 - 32 000 руб.",
                                 BandCaption, forms::HighlightedText, forms::Align::Left));
    c.push_back(TransparentLabel("Label45", "Frame1", 720, 3720, 3855, 615,
                                 u"64 000 - 100 000 руб.", BandCaption, forms::HighlightedText,
                                 forms::Align::Left));
    // Must follow Label52 to lie in front of it: rows 1 and 2 span 4800 to 10200 across and 360 to
    // 1560 down, around its box of 4920 to 10095 by 360 to 1215.
    AddCells(c);

    c.push_back(Panel("Frame2", 0, 4560, 5635, 3375, u"Frame2", 0xFFE0C0));
    // The button's shadow, 240 right and 240 down, behind the button.
    forms::ControlDesign shadow =
        forms::Placed(forms::ControlKind::Shape, "Shape1", "Frame2", 1320, 1080, 3135, 1455);
    shadow.foreground = forms::Rgb(0xFF8000);
    shadow.background = forms::Rgb(0xFF8000);
    c.push_back(shadow);
    forms::ControlDesign start = forms::Placed(forms::ControlKind::CommandButton, "Command1",
                                               "Frame2", 1080, 840, 3135, 1455);
    start.text = u"Начать отборочный тур";
    start.font = Verdict;
    start.background = forms::Rgb(0xFFC080);
    start.accessibleDescription = u"Имя и двадцать вопросов; пять верных ответов открывают табло";
    c.push_back(start);

    c.push_back(Panel("Frame3", 5640, 4560, 5775, 3375, u"Frame3", 0xFF8000));
    forms::ControlDesign exit =
        TransparentLabel("Label49", "Frame3", 0, 2760, 5655, 615, u"Выход",
                         {12.75, true, true, true}, forms::ButtonText, forms::Align::Centre);
    exit.takesClicks = true;
    exit.accessibleDescription = u"Завершить игру";
    c.push_back(exit);
    // The verdict lines start empty; a screen reader learns what each holds.
    forms::ControlDesign name =
        TransparentLabel("Lbl4", "Frame3", 1920, 240, 3375, 615, u"", Verdict, forms::Rgb(0x800000),
                         forms::Align::Right);
    name.accessibleDescription = u"Имя игрока";
    c.push_back(name);
    forms::ControlDesign sentence =
        TransparentLabel("Lbl3", "Frame3", 120, 720, 5295, 375, u"", Verdict, forms::ButtonText,
                         forms::Align::Centre);
    sentence.accessibleDescription = u"Итог отборочного тура";
    c.push_back(sentence);
    // This box and that of Lbl4 share the strip from 1920 to 2295. The greeting is aligned left
    // and the name right, so their texts start from opposite ends.
    forms::ControlDesign greeting = TransparentLabel(
        "Lbl2", "Frame3", 360, 240, 1935, 375, u"", Verdict, forms::ButtonText, forms::Align::Left);
    greeting.accessibleDescription = u"Приветствие";
    c.push_back(greeting);
    c.push_back(TransparentLabel("Label47", "Frame3", 3960, 1920, 1095, 615, u"руб.", Figure,
                                 forms::Rgb(0xFFFFFF), forms::Align::Left));
    // The 0 stands only until Form_Load writes the winnings from the game state.
    forms::ControlDesign figure =
        TransparentLabel("Lbl1", "Frame3", 720, 1920, 2655, 615, u"0", Figure, forms::Rgb(0xFFFFFF),
                         forms::Align::Left);
    figure.accessibleDescription = u"Ваш выигрыш, руб.";
    c.push_back(figure);
    // The space at the end matters: Form1 joins this text directly to the figure when it announces
    // the winnings.
    c.push_back(TransparentLabel("Label46", "Frame3", 0, 1320, 5535, 615, u"Ваш выигрыш - ",
                                 {20.25, true, false, false}, forms::ButtonText,
                                 forms::Align::Centre));

    // The start button is the one entry; the cells and the exit are labels that take clicks.
    design.tabOrder = {"Command1"};
    return design;
}

}  // namespace

// The static local is filled on the first call and lives until the program ends, so callers may
// keep the reference.
const forms::WindowDesign& Form1Design() {
    static const forms::WindowDesign design = MakeForm1Design();
    return design;
}

}  // namespace screens
