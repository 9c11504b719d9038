#include "screens/page_design.h"

#include <QFont>
#include <QFontMetrics>
#include <QRadioButton>
#include <QString>
#include <algorithm>
#include <span>
#include <stdexcept>

#include "forms/form_builder.h"
#include "forms/twips.h"
#include "rules/question_bank.h"

namespace screens {

namespace {

// ---- The one layout every page shares ------------------------------------

constexpr forms::Colour PageBackground = forms::Rgb(0xFFE0C0);

constexpr double FrameLeft = 120;
constexpr double FrameWidth = 10935;
constexpr double FrameLineWidth = 15;  // the border line inside the frame's edge
constexpr forms::FontDesign FrameFont{12, true, true, false};
constexpr forms::Colour FrameCaptionColour = forms::Rgb(0x800000);

constexpr double QuestionLeft = 120;
constexpr double QuestionTop = 360;
constexpr double QuestionWidth = 10695;
constexpr forms::FontDesign QuestionFont{14.25, false, false, false};

constexpr std::array<double, 4> OptionLefts{360, 3000, 5760, 8520};
constexpr double OptionHeight = 375;
constexpr double OptionMinWidth = 1575;
constexpr double OptionMaxWidth = 2775;
constexpr forms::FontDesign OptionFont{12.75, false, false, false};

constexpr double ConfirmLeft = 2400;
constexpr double ConfirmWidth = 3255;
constexpr double ConfirmHeight = 495;
constexpr std::u16string_view ConfirmText = u"Подтвердите ответ:";
constexpr forms::FontDesign ConfirmFont{12.75, true, true, false};
constexpr forms::Colour ConfirmColour = forms::Rgb(0x800000);

constexpr double OkWidth = 855;
constexpr double OkHeight = 345;
constexpr std::u16string_view OkText = u"\u041E\u041A";  // Cyrillic O and K
constexpr forms::FontDesign OkFont{12, true, true, false};
constexpr forms::Colour OkBackground = forms::Rgb(0xFFFFFF);

// ---- Names ---------------------------------------------------------------

constexpr std::array<SlotNames, 3> StandardNames{{
    {"Frame1", "Label4", {"Option16", "Option15", "Option14", "Option13"}, "Label1", "Command1"},
    {"Frame2", "Label2", {"Option8", "Option7", "Option6", "Option5"}, "Label6", "Command2"},
    {"Frame3", "Label3", {"Option12", "Option11", "Option10", "Option9"}, "Label7", "Command3"},
}};

// Form2 names its top question's label and options in its own way.
constexpr std::array<SlotNames, 3> Form2Names{{
    {"Frame1", "Label1", {"Option1", "Option2", "Option3", "Option4"}, "Label4", "Command1"},
    StandardNames[1],
    StandardNames[2],
}};

// Form10 calls its top question's label R.
constexpr std::array<SlotNames, 3> Form10Names{{
    {"Frame1", "R", {"Option16", "Option15", "Option14", "Option13"}, "Label1", "Command1"},
    StandardNames[1],
    StandardNames[2],
}};

// ---- Tab orders (names that take no focus keep their place) --------------

constexpr std::array<std::string_view, 25> Form2TabOrder{
    "Frame1",   "Label1",   "Option1",  "Option2", "Option3", "Option4",  "Frame2",
    "Option5",  "Option6",  "Option7",  "Option8", "Label2",  "Frame3",   "Option9",
    "Option10", "Option11", "Option12", "Label3",  "Label5",  "Command1", "Label4",
    "Command2", "Label6",   "Command3", "Label7"};

constexpr std::array<std::string_view, 24> Forms4And5TabOrder{
    "Frame2",   "Option5",  "Option6",  "Option7",  "Option8",  "Label2",   "Frame3",   "Option9",
    "Option10", "Option11", "Option12", "Label3",   "Command1", "Command2", "Command3", "Frame1",
    "Option13", "Option14", "Option15", "Option16", "Label4",   "Label1",   "Label6",   "Label7"};

constexpr std::array<std::string_view, 24> StandardTabOrder{
    "Frame1",   "Option16", "Option15", "Option14", "Option13", "Label4",  "Command3", "Command2",
    "Command1", "Frame3",   "Option12", "Option11", "Option10", "Option9", "Label3",   "Frame2",
    "Option8",  "Option7",  "Option6",  "Option5",  "Label2",   "Label7",  "Label6",   "Label1"};

constexpr std::array<std::string_view, 24> Form10TabOrder{
    "Frame1",   "Option16", "Option15", "Option14", "Option13", "R",       "Command3", "Command2",
    "Command1", "Frame3",   "Option12", "Option11", "Option10", "Option9", "Label3",   "Frame2",
    "Option8",  "Option7",  "Option6",  "Option5",  "Label2",   "Label7",  "Label6",   "Label1"};

// ---- Extra drawing of two questions --------------------------------------

forms::ControlDesign ExtraLabel(std::string_view name, std::string_view parent, double left,
                                double top, double width, double height, std::u16string_view text,
                                forms::FontDesign font) {
    forms::ControlDesign label = forms::Placed(forms::ControlKind::Label, name, parent, left, top,
                                               width, height, text, font);
    label.align = forms::Align::Centre;
    label.transparent = true;
    return label;
}

forms::ControlDesign ExtraLine(std::string_view name, std::string_view parent, double x1, double y1,
                               double x2, double y2) {
    // A line's width and height hold its end point.
    return forms::Placed(forms::ControlKind::Line, name, parent, x1, y1, x2, y2);
}

forms::ControlDesign Described(forms::ControlDesign control, std::u16string_view name,
                               std::u16string_view description) {
    control.accessibleName = name;
    control.accessibleDescription = description;
    return control;
}

// Question 3: the raised "2" in the gap after the letter "а".
const std::array<forms::ControlDesign, 1> Form2Extras{
    Described(
        ExtraLabel("Label5", "Frame3", 4780, 310, 375, 375, u"2", {11.25, true, false, false}), {},
        u"Маленькая цифра 2 справа вверху у буквы «а» в вопросе 3"),
};

// Question 39: the bars under ">" and "<" that make them read as ≥ and ≤.
const std::array<forms::ControlDesign, 2> Form14Extras{
    Described(ExtraLine("Line1", "Frame3", 7530, 600, 7700, 600), u"Черта под знаком «>»",
              u"Вместе со знаком «>» даёт знак «≥»"),
    Described(ExtraLine("Line2", "Frame3", 8100, 600, 8270, 600), u"Черта под знаком «<»",
              u"Вместе со знаком «<» даёт знак «≤»"),
};

// The two questions whose drawing adds to their text, as a screen reader
// reads them: what the extra drawing shows is put into words.
struct SpokenQuestion {
    int question;
    std::u16string_view text;
};

constexpr std::array<SpokenQuestion, 2> SpokenQuestions{{
    {3,
     u"В выражении а² (справа вверху у буквы «а» стоит маленькая цифра 2) чем является "
     u"число 2?"},
    {39,
     u"Какой математик в XVIII веке впервые предложил знаки «≥», «≤» (больше или равно, "
     u"меньше или равно) для обозначения нестрогих неравенств?"},
}};

// The question's text as a screen reader should read it; empty when the
// text on screen says it all.
std::u16string_view SpokenText(int question) {
    for (const SpokenQuestion& spoken : SpokenQuestions) {
        if (spoken.question == question) {
            return spoken.text;
        }
    }
    return {};
}

// ---- The rows of the fourteen pages --------------------------------------

// Where one question stands on its page: the frame's top and height, the
// height of the question label, the top of the options inside the frame and
// the top of the OK button and the confirm label.
struct SlotLayout {
    double frameTop;
    double frameHeight;
    double labelHeight;
    double optionTop;
    double okTop;
};

struct PageRow {
    std::string_view name;
    double width;
    std::array<SlotLayout, 3> questions;  // Top, Middle, Bottom
    const std::array<SlotNames, 3>& names;
    std::array<double, 4> topOptionLefts;
    double bottomOptionHeight;
    double okLeft;
    std::span<const std::string_view> tabOrder;
    std::span<const forms::ControlDesign> extras;
};

constexpr std::array<double, 4> Form12TopOptionLefts{240, 2880, 5640, 8400};
constexpr double TwoLineOptionHeight = 615;

// clang-format off
const std::array<PageRow, 14> PageRows{{
    {"Form2", PageWidth, {{{120, 1815, 495, 960, 1920}, {2640, 1815, 495, 960, 4440}, {5160, 1815, 495, 960, 6960}}},
     Form2Names, OptionLefts, OptionHeight, 5930, Form2TabOrder, Form2Extras},
    {"Form3", PageWidth, {{{120, 1815, 495, 960, 1920}, {2640, 1815, 495, 960, 4440}, {5160, 1815, 495, 960, 6960}}},
     StandardNames, OptionLefts, OptionHeight, 5930, StandardTabOrder, {}},
    {"Form4", PageWidth, {{{120, 1815, 495, 960, 1920}, {2520, 1815, 495, 960, 4320}, {4920, 2055, 495, 960, 6960}}},
     StandardNames, OptionLefts, TwoLineOptionHeight, 5930, Forms4And5TabOrder, {}},
    {"Form5", PageWidth, {{{120, 1815, 495, 960, 1920}, {2520, 1815, 495, 960, 4320}, {4920, 2055, 735, 1200, 6960}}},
     StandardNames, OptionLefts, OptionHeight, 5930, Forms4And5TabOrder, {}},
    {"Form6", PageWidth, {{{120, 1815, 495, 960, 1920}, {2640, 1815, 495, 960, 4440}, {5160, 1815, 495, 960, 6960}}},
     StandardNames, OptionLefts, OptionHeight, 5925, StandardTabOrder, {}},
    {"Form7", PageWidth, {{{120, 1815, 495, 960, 1920}, {2640, 1815, 495, 960, 4440}, {5160, 1815, 495, 960, 6960}}},
     StandardNames, OptionLefts, OptionHeight, 5925, StandardTabOrder, {}},
    {"Form8", PageWidth, {{{120, 1815, 495, 960, 1920}, {2520, 1815, 495, 960, 4320}, {4920, 2055, 735, 1200, 6960}}},
     StandardNames, OptionLefts, OptionHeight, 5925, StandardTabOrder, {}},
    {"Form9", PageWidth, {{{120, 1815, 495, 960, 1920}, {2640, 1815, 495, 960, 4440}, {5160, 1815, 735, 960, 6960}}},
     StandardNames, OptionLefts, OptionHeight, 5925, StandardTabOrder, {}},
    {"Form10", 11190, {{{120, 1815, 495, 960, 1920}, {2640, 1815, 495, 960, 4440}, {5160, 1815, 735, 960, 6960}}},
     Form10Names, OptionLefts, OptionHeight, 5925, Form10TabOrder, {}},
    {"Form11", PageWidth, {{{120, 1815, 495, 960, 1920}, {2520, 1815, 495, 960, 4320}, {4920, 2175, 735, 1320, 7080}}},
     StandardNames, OptionLefts, OptionHeight, 5925, StandardTabOrder, {}},
    {"Form12", PageWidth, {{{120, 2055, 1215, 1200, 2160}, {2760, 1815, 735, 960, 4560}, {5160, 1935, 735, 960, 7080}}},
     StandardNames, Form12TopOptionLefts, OptionHeight, 5925, StandardTabOrder, {}},
    {"Form13", PageWidth, {{{120, 1815, 495, 960, 1920}, {2640, 1815, 495, 960, 4440}, {5160, 1815, 495, 960, 6960}}},
     StandardNames, OptionLefts, OptionHeight, 5925, StandardTabOrder, {}},
    {"Form14", PageWidth, {{{120, 1815, 495, 960, 1920}, {2640, 1815, 495, 960, 4440}, {5160, 1935, 735, 1080, 7080}}},
     StandardNames, OptionLefts, OptionHeight, 5925, StandardTabOrder, Form14Extras},
    {"Form15", PageWidth, {{{120, 1815, 495, 960, 1920}, {2520, 2055, 735, 1200, 4560}, {5160, 1935, 735, 960, 7080}}},
     StandardNames, OptionLefts, OptionHeight, 5925, StandardTabOrder, {}},
}};
// clang-format on

const PageRow& RowOf(int page) {
    if (page < rules::FirstPage || page > rules::LastPage) {
        throw std::out_of_range("no page window with this number");
    }
    return PageRows[static_cast<std::size_t>(page - rules::FirstPage)];
}

// ---- Measuring option captions --------------------------------------------

// The text box of a caption as an option button measures it.
int CaptionPixels(const QString& caption, const QFontMetrics& metrics) {
    return metrics.boundingRect(QRect(), Qt::TextShowMnemonic, caption).width();
}

// Pixels an option button needs to show its caption whole, as the style
// measures it: the widest line of text, the indicator, spacing and margins.
// The style adds the same to every caption, so one sample button measures
// that once for the whole run.
int OptionPixelsFor(const QString& caption, const QFont& font) {
    const QFontMetrics metrics(font);
    static const int besidesText = [&metrics, &font] {
        const QString sample = QStringLiteral("0");
        QRadioButton button(sample);
        button.setFont(font);
        return button.sizeHint().width() - CaptionPixels(sample, metrics);
    }();
    return CaptionPixels(caption, metrics) + besidesText;
}

// A caption for a two-line option: kept when it already has its line break,
// otherwise broken at the space that makes the wider of the two lines
// narrowest, never right after a one-letter word such as a preposition.
std::u16string TwoLineCaption(std::u16string_view caption, const QFont& font) {
    std::u16string best(caption);
    if (caption.find(u'\n') != std::u16string_view::npos) {
        return best;
    }
    const QFontMetrics metrics(font);
    int bestWidth = metrics.horizontalAdvance(QString::fromStdU16String(best));
    for (std::size_t at = caption.find(u' '); at != std::u16string_view::npos;
         at = caption.find(u' ', at + 1)) {
        if (at == 1 || (at >= 2 && caption[at - 2] == u' ')) {
            continue;
        }
        const std::u16string first(caption.substr(0, at));
        const std::u16string second(caption.substr(at + 1));
        const int width = std::max(metrics.horizontalAdvance(QString::fromStdU16String(first)),
                                   metrics.horizontalAdvance(QString::fromStdU16String(second)));
        if (width < bestWidth) {
            bestWidth = width;
            best = first + u'\n' + second;
        }
    }
    return best;
}

// Width in twips of the option at `left`, wide enough for its caption,
// within the allowed range, short of the next option and inside the frame.
double OptionWidth(const std::u16string& caption, double left, double nextLeft) {
    const double needed = forms::ToTwips(
        OptionPixelsFor(QString::fromStdU16String(caption), forms::DesignFont(OptionFont)));
    const double room = std::min(nextLeft, FrameWidth - FrameLineWidth) - left;
    return std::min({std::max(needed, OptionMinWidth), OptionMaxWidth, room});
}

std::u16string Utf16(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

std::u16string FrameCaption(int question) {
    return rules::DecimalText(question) + u") ";
}

}  // namespace

const std::array<SlotNames, 3>& PageSlotNames(int page) {
    return RowOf(page).names;
}

forms::WindowDesign BuildPageDesign(int page) {
    const PageRow& row = RowOf(page);
    forms::WindowDesign window;
    window.name = row.name;
    window.caption = Utf16(row.name);
    const int first = rules::QuestionOf(page, rules::Slot::Top);
    window.accessibleName = u"Вопросы " + rules::DecimalText(first) + u", " +
                            rules::DecimalText(first + 1) + u" и " + rules::DecimalText(first + 2);
    window.width = row.width;
    window.height = PageHeight;
    window.background = PageBackground;

    std::vector<forms::ControlDesign> underFrames;  // confirm labels and OK buttons
    for (int slot = 0; slot < rules::QuestionsPerPage; ++slot) {
        const SlotLayout& layout = row.questions[static_cast<std::size_t>(slot)];
        const SlotNames& names = row.names[static_cast<std::size_t>(slot)];
        const int question = rules::QuestionOf(page, static_cast<rules::Slot>(slot));
        const rules::BankQuestion& bank = rules::QuestionBank[static_cast<std::size_t>(question)];
        const bool top = slot == 0;
        const bool bottom = slot == 2;

        forms::ControlDesign frame =
            forms::Placed(forms::ControlKind::Frame, names.frame, {}, FrameLeft, layout.frameTop,
                          FrameWidth, layout.frameHeight, FrameCaption(question), FrameFont);
        frame.foreground = FrameCaptionColour;
        frame.background = PageBackground;
        frame.border = true;
        const std::u16string_view spoken = SpokenText(question);
        frame.accessibleDescription = spoken.empty() ? bank.QuestionText : spoken;
        // The question is read once, as the context of its options.
        frame.accessibleName =
            u"Вопрос " + rules::DecimalText(question) + u". " + frame.accessibleDescription;
        window.controls.push_back(frame);

        forms::ControlDesign text = forms::Placed(
            forms::ControlKind::Label, names.questionLabel, names.frame, QuestionLeft, QuestionTop,
            QuestionWidth, layout.labelHeight, bank.QuestionText, QuestionFont);
        text.align = forms::Align::Centre;
        text.transparent = true;
        text.accessibleName = spoken;
        window.controls.push_back(text);

        const std::array<double, 4>& lefts = top ? row.topOptionLefts : OptionLefts;
        const double height = bottom ? row.bottomOptionHeight : OptionHeight;
        const bool twoLines = height > OptionHeight;
        for (std::size_t p = 0; p < 4; ++p) {
            const std::u16string caption =
                twoLines ? TwoLineCaption(bank.OptionCaptions[p], forms::DesignFont(OptionFont))
                         : std::u16string(bank.OptionCaptions[p]);
            const double nextLeft = p + 1 < 4 ? lefts[p + 1] : FrameWidth;
            forms::ControlDesign option =
                forms::Placed(forms::ControlKind::OptionButton, names.options[p], names.frame,
                              lefts[p], layout.optionTop, OptionWidth(caption, lefts[p], nextLeft),
                              height, caption, OptionFont);
            option.background = PageBackground;
            window.controls.push_back(option);
        }

        forms::ControlDesign confirm =
            forms::Placed(forms::ControlKind::Label, names.confirmLabel, {}, ConfirmLeft,
                          layout.okTop, ConfirmWidth, ConfirmHeight, ConfirmText, ConfirmFont);
        confirm.foreground = ConfirmColour;
        confirm.align = forms::Align::Right;
        confirm.transparent = true;
        underFrames.push_back(confirm);

        forms::ControlDesign ok =
            forms::Placed(forms::ControlKind::CommandButton, names.okButton, {}, row.okLeft,
                          layout.okTop, OkWidth, OkHeight, OkText, OkFont);
        ok.background = OkBackground;
        ok.accessibleName = u"ОК: подтвердить ответ на вопрос " + rules::DecimalText(question);
        ok.accessibleDescription =
            u"Закрывает вопрос " + rules::DecimalText(question) + u" и возвращает к табло";
        underFrames.push_back(ok);
    }
    // The extra drawing lies in front of its frame's question text; the
    // confirm labels and OK buttons in front of the frames they touch.
    window.controls.insert(window.controls.end(), row.extras.begin(), row.extras.end());
    window.controls.insert(window.controls.end(), underFrames.begin(), underFrames.end());
    window.tabOrder.assign(row.tabOrder.begin(), row.tabOrder.end());
    return window;
}

}  // namespace screens
