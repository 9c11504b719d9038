#include "forms/form_builder.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>
#include <list>
#include <set>
#include <stdexcept>
#include <utility>

#include "forms/design_button.h"
#include "forms/design_figures.h"
#include "forms/design_frame.h"
#include "forms/design_label.h"
#include "forms/metric_faces.h"
#include "forms/screen_fit.h"
#include "forms/twips.h"

namespace forms {

namespace {

// The family every design text asks for: Times New Roman where it is
// installed, otherwise its metric twin Liberation Serif, which fontconfig
// would pick for it anyway. Naming an installed family spares Qt a fallback
// search through fontconfig for a family it does not have, one for every
// style of every size. Only where neither is installed are both named and
// the search left to Qt.
QStringList DesignFamilies() {
    KeepNewestMetricFaces();
    const QString times = QStringLiteral("Times New Roman");
    const QString twin = QStringLiteral("Liberation Serif");
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : {times, twin}) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            return {family};
        }
    }
    return {times, twin};
}

// One font object for each distinct design font, shared by every control
// that uses it, and the family looked up once. Owned by the application, so
// no font outlives the font system.
class DesignFonts : public QObject {
  public:
    static DesignFonts& Instance() {
        if (s_instance == nullptr) {
            s_instance = new DesignFonts(QCoreApplication::instance());
        }
        return *s_instance;
    }

    // At the scale the game has on the screen: a design's points are its
    // size at the screen's own DPI, and shrink with the geometry.
    const QFont& For(const FontDesign& design, double scale) {
        for (const auto& [known, font] : m_fonts) {
            if (known.design.points == design.points && known.design.bold == design.bold &&
                known.design.italic == design.italic &&
                known.design.underline == design.underline && known.scale == scale) {
                return font;
            }
        }
        QFont font(m_families.first());
        font.setFamilies(m_families);
        if (design.points > 0) {
            font.setPointSizeF(design.points * scale);
        } else if (scale != 1) {
            font.setPointSizeF(QApplication::font().pointSizeF() * scale);
        }
        font.setBold(design.bold);
        font.setItalic(design.italic);
        font.setUnderline(design.underline);
        return m_fonts.emplace_back(Key{design, scale}, font).second;
    }

  private:
    explicit DesignFonts(QObject* owner) : QObject(owner), m_families(DesignFamilies()) {}
    ~DesignFonts() override { s_instance = nullptr; }

    static inline DesignFonts* s_instance = nullptr;
    QStringList m_families;
    struct Key {
        FontDesign design;
        double scale;
    };
    std::list<std::pair<Key, QFont>> m_fonts;  // a list keeps its fonts in place
};

}  // namespace

QFont DesignFont(const FontDesign& design) {
    return DesignFonts::Instance().For(design, FontScale());
}

QColor DesignColour(const Colour& colour, const QColor& fallback) {
    switch (colour.role) {
        case ColourRole::Rgb:
            return QColor::fromRgb(colour.rgb);
        case ColourRole::HighlightedText:
            return QApplication::palette().color(QPalette::HighlightedText);
        case ColourRole::ButtonText:
            return QApplication::palette().color(QPalette::ButtonText);
        case ColourRole::Default:
            break;
    }
    return fallback;
}

QString DesignText(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

QRect PixelRect(double left, double top, double width, double height) {
    const int x = ToPixels(left);
    const int y = ToPixels(top);
    return QRect(x, y, ToPixels(left + width) - x, ToPixels(top + height) - y);
}

namespace {

// Text colours leave the disabled look to the style; backgrounds apply in
// every state.
void SetTextColour(QWidget& widget, QPalette::ColorRole role, const Colour& colour) {
    if (colour.role == ColourRole::Default) {
        return;
    }
    QPalette palette = widget.palette();
    const QColor value = DesignColour(colour, palette.color(role));
    palette.setColor(QPalette::Active, role, value);
    palette.setColor(QPalette::Inactive, role, value);
    widget.setPalette(palette);
}

void SetBackground(QWidget& widget, QPalette::ColorRole role, const Colour& colour) {
    if (colour.role == ColourRole::Default) {
        return;
    }
    QPalette palette = widget.palette();
    palette.setColor(role, DesignColour(colour, palette.color(role)));
    widget.setPalette(palette);
}

// Absolute: a right-to-left text (a Hebrew or Arabic name) keeps the
// designed side instead of the mirrored one.
Qt::Alignment DesignAlignment(Align align) {
    switch (align) {
        case Align::Centre:
            return Qt::AlignHCenter | Qt::AlignTop | Qt::AlignAbsolute;
        case Align::Right:
            return Qt::AlignRight | Qt::AlignTop | Qt::AlignAbsolute;
        case Align::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignTop | Qt::AlignAbsolute;
}

QWidget* MakeFrame(QWidget* parent, const ControlDesign& design) {
    auto* frame = new DesignFrame(parent);
    // The font first: the caption is measured in the font it is drawn in,
    // and the application's own font need not be loaded for it.
    frame->setFont(DesignFont(design.font));
    frame->SetCaption(DesignText(design.text));
    frame->SetBorder(design.border);
    SetBackground(*frame, QPalette::Window, design.background);
    frame->SetCaptionColour(
        DesignColour(design.foreground, frame->palette().color(QPalette::WindowText)));
    return frame;
}

QWidget* MakeLabel(QWidget* parent, const ControlDesign& design) {
    auto* label = new DesignLabel(parent);
    label->setText(DesignText(design.text));
    label->setFont(DesignFont(design.font));
    label->setAlignment(DesignAlignment(design.align));
    label->setWordWrap(true);
    label->SetBorder(design.border);
    label->SetTakesClicks(design.takesClicks);
    SetTextColour(*label, QPalette::WindowText, design.foreground);
    if (!design.transparent) {
        SetBackground(*label, QPalette::Window, design.background);
        label->setAutoFillBackground(true);
    }
    return label;
}

QWidget* MakeCommandButton(QWidget* parent, const ControlDesign& design) {
    auto* button = new DesignButton(DesignText(design.text), parent);
    button->setFont(DesignFont(design.font));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    SetBackground(*button, QPalette::Button, design.background);
    SetTextColour(*button, QPalette::ButtonText, design.foreground);
    return button;
}

QWidget* MakeOptionButton(QWidget* parent, const ControlDesign& design) {
    auto* option = new QRadioButton(DesignText(design.text), parent);
    option->setFont(DesignFont(design.font));
    option->setFocusPolicy(Qt::StrongFocus);
    // The options of one panel form one group.
    option->setAutoExclusive(true);
    // An option stands on its frame, whose colour it shares, and paints no
    // background of its own: text of the frame that reaches down behind the
    // options stays whole instead of being painted over.
    SetBackground(*option, QPalette::Window, design.background);
    SetTextColour(*option, QPalette::WindowText, design.foreground);
    SetTextColour(*option, QPalette::ButtonText, design.foreground);
    return option;
}

QWidget* MakeShape(QWidget* parent, const ControlDesign& design) {
    const QColor fill = DesignColour(design.background, Qt::transparent);
    return new DesignShape(parent, fill, DesignColour(design.foreground, fill));
}

QWidget* MakeLine(QWidget* parent, const ControlDesign& design) {
    const QPoint from(ToPixels(design.left), ToPixels(design.top));
    const QPoint to(ToPixels(design.width), ToPixels(design.height));
    return new DesignLine(
        parent, from, to,
        DesignColour(design.foreground, parent->palette().color(QPalette::WindowText)));
}

QWidget* MakeControl(QWidget* parent, const ControlDesign& design) {
    switch (design.kind) {
        case ControlKind::Frame:
            return MakeFrame(parent, design);
        case ControlKind::Label:
            return MakeLabel(parent, design);
        case ControlKind::CommandButton:
            return MakeCommandButton(parent, design);
        case ControlKind::OptionButton:
            return MakeOptionButton(parent, design);
        case ControlKind::Shape:
            return MakeShape(parent, design);
        case ControlKind::Line:
            return MakeLine(parent, design);
    }
    return nullptr;
}

// Chains the controls that take the focus in the design's order and gives
// the focus to the first of them, whatever the order they were built in.
void ApplyTabOrder(const ControlMap& controls, const WindowDesign& design) {
    QWidget* first = nullptr;
    QWidget* previous = nullptr;
    for (const std::string& name : design.tabOrder) {
        const auto found = controls.find(name);
        if (found == controls.end()) {
            throw std::invalid_argument("the tab order of " + design.name +
                                        " names no control called " + name);
        }
        if (found->second->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, found->second);
        } else {
            first = found->second;
        }
        previous = found->second;
    }
    if (first != nullptr) {
        first->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace

ControlMap BuildControls(QWidget& window, const WindowDesign& design) {
    ControlMap controls;
    AddControls(window, design.controls, controls);
    ApplyTabOrder(controls, design);
    return controls;
}

void AddControls(QWidget& window, const std::vector<ControlDesign>& designs, ControlMap& controls) {
    for (const ControlDesign& control : designs) {
        QWidget* parent = &window;
        if (!control.parent.empty()) {
            // Parents come before their children in a design.
            parent = controls.at(control.parent);
        }
        QWidget* widget = MakeControl(parent, control);
        widget->setObjectName(
            QString::fromLatin1(control.name.data(), static_cast<qsizetype>(control.name.size())));
        if (control.kind != ControlKind::Line) {
            widget->setGeometry(
                PixelRect(control.left, control.top, control.width, control.height));
        }
        if (!control.visible) {
            widget->hide();
        }
        if (!control.accessibleName.empty()) {
            widget->setAccessibleName(DesignText(control.accessibleName));
        }
        if (!control.accessibleDescription.empty()) {
            widget->setAccessibleDescription(DesignText(control.accessibleDescription));
        }
        controls.emplace(control.name, widget);
    }
}

void FitControls(const std::vector<ControlDesign>& designs, const ControlMap& controls) {
    for (const ControlDesign& control : designs) {
        const auto found = controls.find(control.name);
        if (found == controls.end()) {
            continue;
        }
        QWidget& widget = *found->second;
        switch (control.kind) {
            case ControlKind::Line:
                static_cast<DesignLine&>(widget).SetEnds(
                    QPoint(ToPixels(control.left), ToPixels(control.top)),
                    QPoint(ToPixels(control.width), ToPixels(control.height)));
                continue;
            case ControlKind::Shape:
                break;
            case ControlKind::Frame:
            case ControlKind::Label:
            case ControlKind::CommandButton:
            case ControlKind::OptionButton:
                widget.setFont(DesignFont(control.font));
                break;
        }
        widget.setGeometry(PixelRect(control.left, control.top, control.width, control.height));
    }
}

std::vector<WaitingControls> TakeControlsOfHiddenPanels(WindowDesign& design) {
    // The hidden panels that are built with the window, and for each
    // control inside one of them, that panel. Parents come before their
    // children in a design, so one pass finds them all.
    std::set<std::string, std::less<>> hiddenPanels;
    std::map<std::string, std::string, std::less<>> panelOf;
    for (const ControlDesign& control : design.controls) {
        if (const auto inside = panelOf.find(control.parent); inside != panelOf.end()) {
            panelOf.emplace(control.name, inside->second);
        } else if (hiddenPanels.contains(control.parent)) {
            panelOf.emplace(control.name, control.parent);
        } else if (control.kind == ControlKind::Frame && !control.visible) {
            hiddenPanels.insert(control.name);
        }
    }
    for (const std::string& name : design.tabOrder) {
        if (const auto inside = panelOf.find(name); inside != panelOf.end()) {
            hiddenPanels.erase(inside->second);
        }
    }

    std::vector<WaitingControls> waiting;
    std::vector<ControlDesign> built;
    for (ControlDesign& control : design.controls) {
        const auto inside = panelOf.find(control.name);
        if (inside == panelOf.end() || !hiddenPanels.contains(inside->second)) {
            built.push_back(std::move(control));
            continue;
        }
        auto group = std::find_if(waiting.begin(), waiting.end(), [&inside](const auto& group) {
            return group.panel == inside->second;
        });
        if (group == waiting.end()) {
            group = waiting.insert(waiting.end(), WaitingControls{inside->second, {}});
        }
        group->controls.push_back(std::move(control));
    }
    design.controls = std::move(built);
    return waiting;
}

}  // namespace forms
