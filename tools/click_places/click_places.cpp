// Writes where the controls of the game's windows are, from the design
// tables, for everything that clicks them from outside: the test scripts and
// tools as JSON, the benchmark's probe as a header. Places are twips from a
// window's top left corner.
//   quorvane_click_places JSON-FILE HEADER-FILE
//
// Each control gets its parent, its box and its click place: the middle of the box, and
// for an option button the middle of its round indicator, since only the
// indicator and the caption take a click and a caption may end short of the
// middle. A page also names the controls of each of its three questions.
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>
#include <QSaveFile>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextStream>
#include <map>
#include <string>
#include <vector>

#include "forms/forms_runtime.h"
#include "forms/twips.h"
#include "rules/question_bank.h"
#include "screens/form1_design.h"
#include "screens/page_design.h"

namespace {

struct Box {
    double left;
    double top;
    double width;
    double height;
};

struct Control {
    std::string name;
    std::string parent;
    Box box;
    double clickX;
    double clickY;
};

struct Window {
    std::string name;
    double width;
    double height;
    std::vector<Control> controls;
    std::vector<screens::SlotNames> questions;  // pages only
};

// How far right of an option button's left edge the middle of its
// indicator lies, as the style draws it.
double IndicatorMiddle() {
    QRadioButton sample(QStringLiteral("0"));
    sample.resize(sample.sizeHint());
    QStyleOptionButton option;
    option.initFrom(&sample);
    const QRect indicator =
        sample.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, &sample);
    return forms::ToTwips(indicator.left() + indicator.width() / 2.0);
}

Window Placed(const forms::WindowDesign& design) {
    static const double indicatorMiddle = IndicatorMiddle();
    Window window{design.name, design.width, design.height, {}, {}};
    // Parents come before their children in a design, and a child's box is
    // relative to its parent's.
    std::map<std::string, Box> boxes;
    for (const forms::ControlDesign& control : design.controls) {
        if (control.kind == forms::ControlKind::Line) {
            continue;
        }
        Box box{control.left, control.top, control.width, control.height};
        if (!control.parent.empty()) {
            const Box& parent = boxes.at(control.parent);
            box.left += parent.left;
            box.top += parent.top;
        }
        boxes[control.name] = box;
        const double x = control.kind == forms::ControlKind::OptionButton
                             ? box.left + indicatorMiddle
                             : box.left + box.width / 2;
        window.controls.push_back({control.name, control.parent, box, x, box.top + box.height / 2});
    }
    return window;
}

std::vector<Window> AllWindows() {
    std::vector<Window> windows{Placed(screens::Form1Design())};
    for (int page = rules::FirstPage; page <= rules::LastPage; ++page) {
        Window window = Placed(screens::BuildPageDesign(page));
        const auto& questions = screens::PageSlotNames(page);
        window.questions.assign(questions.begin(), questions.end());
        windows.push_back(window);
    }
    return windows;
}

QString Name(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QByteArray Json(const std::vector<Window>& windows) {
    QJsonObject all;
    for (const Window& window : windows) {
        QJsonObject controls;
        for (const Control& control : window.controls) {
            const Box& b = control.box;
            controls[Name(control.name)] = QJsonObject{
                {"parent", Name(control.parent)},
                {"box", QJsonArray{b.left, b.top, b.width, b.height}},
                {"click", QJsonArray{control.clickX, control.clickY}},
            };
        }
        QJsonArray questions;
        for (const screens::SlotNames& slot : window.questions) {
            QJsonArray options;
            for (std::string_view option : slot.options) {
                options.append(Name(option));
            }
            questions.append(QJsonObject{{"frame", Name(slot.frame)},
                                         {"question", Name(slot.questionLabel)},
                                         {"options", options},
                                         {"confirm", Name(slot.confirmLabel)},
                                         {"ok", Name(slot.okButton)}});
        }
        all[Name(window.name)] = QJsonObject{
            {"size", QJsonArray{window.width, window.height}},
            {"controls", controls},
            {"questions", questions},
        };
    }
    return QJsonDocument(all).toJson(QJsonDocument::Indented);
}

QString Quoted(std::string_view text) {
    return QLatin1Char('"') + Name(text) + QLatin1Char('"');
}

QByteArray Header(const std::vector<Window>& windows) {
    QString text;
    QTextStream out(&text);
    out << "// Written at build time by quorvane_click_places from the design tables.\n"
           "#pragma once\n\n#include <string_view>\n\nnamespace click_places {\n\n"
           "struct Place {\n    double x;\n    double y;\n};\n\n"
           "struct Control {\n    std::string_view window;\n    std::string_view name;\n"
           "    Place click;\n};\n\n"
           "inline constexpr Control Controls[] = {\n";
    for (const Window& window : windows) {
        for (const Control& control : window.controls) {
            out << "    {" << Quoted(window.name) << ", " << Quoted(control.name) << ", {"
                << control.clickX << ", " << control.clickY << "}},\n";
        }
    }
    out << "};\n\n"
           "// The OK buttons of the Top, Middle and Bottom questions of pages 2 to 15.\n"
           "inline constexpr std::string_view OkButtons["
        << rules::LastPage - rules::FirstPage + 1 << "][" << rules::QuestionsPerPage << "] = {\n";
    for (const Window& window : windows) {
        if (window.questions.empty()) {
            continue;
        }
        out << "    {";
        for (const screens::SlotNames& slot : window.questions) {
            out << Quoted(slot.okButton) << (&slot == &window.questions.back() ? "" : ", ");
        }
        out << "},\n";
    }
    out << "};\n\n"
           "// Where to click a control of a window; nullptr for none so named.\n"
           "constexpr const Place* ClickPlace(std::string_view window, std::string_view name) {\n"
           "    for (const Control& control : Controls) {\n"
           "        if (control.window == window && control.name == name) {\n"
           "            return &control.click;\n"
           "        }\n"
           "    }\n"
           "    return nullptr;\n"
           "}\n\n"
           "}  // namespace click_places\n";
    out.flush();
    return text.toUtf8();
}

bool Write(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    forms::PrepareApplication(app);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: quorvane_click_places JSON-FILE HEADER-FILE\n";
        return 2;
    }
    const std::vector<Window> windows = AllWindows();
    if (!Write(args[0], Json(windows)) || !Write(args[1], Header(windows))) {
        QTextStream(stderr) << "quorvane_click_places: cannot write " << args.join(u' ') << '\n';
        return 1;
    }
    return 0;
}
