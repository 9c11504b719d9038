// The same-windows floor of the benchmark: a plain Qt program that shows the
// game's windows with the same widgets, texts, fonts and colours at the same
// places, written the straightforward way. Each control of a design becomes
// one stock widget with a font of its own; a page is created on its first
// showing. It plays like the game as far as the benchmark's probe drives it:
// the start button asks the twenty-one prompts and shows the board, a cell
// shows its page and hides itself, an OK button rewrites the winnings figure
// and hides its page, and the exit control ends the program.

#include <QApplication>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTranslator>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "rules/qualifying_round.h"
#include "rules/question_bank.h"
#include "screens/form1_design.h"
#include "screens/page_design.h"

namespace {

// Design measures come in twips. Fifteen to a pixel is the ratio of a 96 dpi screen, at 1440 twips
// to the inch.
constexpr double TwipsPerPixel = 15.0;
// Adding a half before the cast cuts off the fraction rounds sizes to the nearest pixel: 1000
// twips give 66.67 + 0.5, so 67.
int Px(double twips) {
    return static_cast<int>(twips / TwipsPerPixel + 0.5);
}

// QChar and char16_t share one 16-bit layout, so the code units are copied without conversion. The
// length is passed because a view need not end in a null.
QString Text(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

QFont Font(const forms::FontDesign& design) {
    QFont font(QStringLiteral("Times New Roman"));
    // A size of 0 means the design names none; setPointSizeF accepts only positive sizes.
    if (design.points > 0) {
        font.setPointSizeF(design.points);
    }
    font.setBold(design.bold);
    font.setItalic(design.italic);
    font.setUnderline(design.underline);
    return font;
}

// Changes one role in a copy of the widget's palette and sets it back, so earlier colours stay. A
// colour that is not plain RGB leaves the style's own colour in place.
void Colour(QWidget& widget, QPalette::ColorRole role, const forms::Colour& colour) {
    if (colour.role != forms::ColourRole::Rgb) {
        return;
    }
    QPalette palette = widget.palette();
    palette.setColor(role, QColor::fromRgb(colour.rgb));
    widget.setPalette(palette);
}

class ClickLabel : public QLabel {
  public:
    using QLabel::QLabel;
    std::function<void()> onClick;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A release outside the label does nothing, so a press can be called off by dragging away.
        // Labels without a handler ignore clicks.
        if (onClick && rect().contains(event->position().toPoint())) {
            onClick();
        }
    }
};

using Widgets = std::map<std::string, QWidget*, std::less<>>;

// The name must be in the map: the result of find is used without a check.
QWidget* At(const Widgets& widgets, std::string_view name) {
    return widgets.find(name)->second;
}

// One window of a design: each control one stock widget.
Widgets Build(QWidget& window, const forms::WindowDesign& design) {
    window.setWindowTitle(Text(design.caption));
    // The size must be fixed here, before Place reads it to centre the window.
    window.setFixedSize(Px(design.width), Px(design.height));
    Colour(window, QPalette::Window, design.background);
    window.setAutoFillBackground(true);
    Widgets widgets;
    for (const forms::ControlDesign& c : design.controls) {
        // A parent is looked up among the widgets built so far, so a design must list a container
        // before its contents. Qt's parent owns each widget; the map only points to them.
        QWidget* parent = c.parent.empty() ? &window : At(widgets, c.parent);
        QWidget* widget = nullptr;
        switch (c.kind) {
            case forms::ControlKind::Frame: {
                auto* frame = new QGroupBox(c.border ? Text(c.text) : QString(), parent);
                frame->setFlat(!c.border);
                frame->setAutoFillBackground(true);
                Colour(*frame, QPalette::Window, c.background);
                widget = frame;
                break;
            }
            case forms::ControlKind::Label: {
                // Labels are built as ClickLabel because main casts the cells and the exit control
                // to that type to set their handlers.
                auto* label = new ClickLabel(Text(c.text), parent);
                // Plain text keeps Qt from guessing that a text with angle brackets is rich text.
                label->setTextFormat(Qt::PlainText);
                label->setWordWrap(true);
                label->setAlignment(c.align == forms::Align::Centre  ? Qt::AlignHCenter
                                    : c.align == forms::Align::Right ? Qt::AlignRight
                                                                     : Qt::AlignLeft);
                Colour(*label, QPalette::WindowText, c.foreground);
                if (!c.transparent) {
                    Colour(*label, QPalette::Window, c.background);
                    // Without this a label does not paint its own background, and the colour set
                    // above would not show.
                    label->setAutoFillBackground(true);
                }
                widget = label;
                break;
            }
            case forms::ControlKind::CommandButton:
                widget = new QPushButton(Text(c.text), parent);
                Colour(*widget, QPalette::Button, c.background);
                break;
            case forms::ControlKind::OptionButton:
                widget = new QRadioButton(Text(c.text), parent);
                break;
            case forms::ControlKind::Shape:
                widget = new QWidget(parent);
                Colour(*widget, QPalette::Window, c.background);
                widget->setAutoFillBackground(true);
                break;
            case forms::ControlKind::Line:
                widget = new QWidget(parent);
                break;
        }
        // With no size in the design the widget keeps the font it inherits.
        if (c.font.points > 0) {
            widget->setFont(Font(c.font));
        }
        if (c.kind == forms::ControlKind::Line) {
            // For a line, width holds the right end rather than an extent: left 150 and width 1650
            // give 100 + 1 = 101 pixels, both ends included, one pixel high.
            widget->setGeometry(Px(c.left), Px(c.top), Px(c.width - c.left) + 1, 1);
        } else {
            widget->setGeometry(Px(c.left), Px(c.top), Px(c.width), Px(c.height));
        }
        // An explicit hide lasts when the window is shown later; otherwise the child would appear
        // with its parent.
        if (!c.visible) {
            widget->hide();
        }
        widgets.emplace(std::string(c.name), widget);
    }
    return widgets;
}

// Centres the window across the screen and leaves a fifth of the spare height above it: 480 pixels
// on a 1080 screen start at 120.
void Place(QWidget& window) {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    window.move((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 5);
}

constexpr Qt::WindowFlags Frameless = Qt::Window | Qt::FramelessWindowHint | Qt::Tool;

QString Ask(QWidget* parent, const QString& title, std::u16string_view text) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(Text(text));
    dialog.setFont(QFont(QStringLiteral("Times New Roman"), 12));
    dialog.setOkButtonText(QStringLiteral(u"ОК"));
    dialog.setCancelButtonText(QStringLiteral(u"Отмена"));
    // exec blocks until the dialog closes. Cancel gives a null string, which compares equal to an
    // empty one.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The application does not take ownership of a translator, so it lives in main beyond the
    // event loop. If loading fails, Qt's own texts stay untranslated.
    QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_ru"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(&translator);
    }

    QWidget main(nullptr, Frameless);
    const Widgets controls = Build(main, screens::Form1Design());
    auto label = [&controls](const char* name) { return static_cast<QLabel*>(controls.at(name)); };
    Place(main);

    QObject::connect(
        static_cast<QPushButton*>(controls.at("Command1")), &QPushButton::clicked, &main, [&] {
            const QString name = Ask(&main, Text(rules::NamePromptTitle), rules::NamePromptText);
            int score = 0;
            for (const rules::QualifyingQuestion& q : rules::QualifyingTable) {
                // The comparison is exact and adds 1 or 0. The table has no empty reply, so a
                // cancelled prompt never scores.
                score +=
                    Ask(&main, QString::number(q.Number), q.PromptText) == Text(q.ExpectedReply);
            }
            // The mark itself passes: 5 right replies admit, 4 refuse.
            const rules::QualifyVerdict& verdict =
                score >= rules::PassMark ? rules::AdmittedVerdict : rules::RefusedVerdict;
            label("Lbl2")->setText(Text(verdict.Greeting));
            label("Lbl4")->setText(name);
            label("Lbl3")->setText(Text(verdict.Sentence));
            controls.at("Frame1")->setVisible(verdict.Admitted);
            controls.at("Label51")->setVisible(!verdict.Admitted);
        });

    // Fourteen pages of three questions cover the 42 cells. Page numbers start at 2, so page 2
    // sits at index 0 and page 15 at index 13.
    std::array<std::unique_ptr<QWidget>, 14> pages;
    int winnings = 0;
    auto showPage = [&](int k) {
        std::unique_ptr<QWidget>& page = pages[static_cast<std::size_t>(k - 2)];
        // A page is built once and kept, so on a later showing its answered questions are still
        // disabled.
        if (!page) {
            page = std::make_unique<QWidget>(nullptr, Frameless);
            const Widgets widgets = Build(*page, screens::BuildPageDesign(k));
            for (int slot = 0; slot < 3; ++slot) {
                const screens::SlotNames& names =
                    screens::PageSlotNames(k)[static_cast<std::size_t>(slot)];
                auto* ok = static_cast<QPushButton*>(At(widgets, names.okButton));
                QWidget* frame = At(widgets, names.frame);
                // Numbers run on across pages: page 5, slot 1 gives 3 * 3 + 1 + 1 = 11, which the
                // ladder pays with 500.
                const int question = 3 * (k - 2) + slot + 1;
                // The button, frame, number and page are captured by value because they are locals
                // of this call; winnings and label live in main and are taken by reference.
                QObject::connect(ok, &QPushButton::clicked, page.get(),
                                 [&, ok, frame, question, p = page.get()] {
                                     winnings += rules::PrizeLadder(question);
                                     label("Lbl1")->setText(QString::number(winnings));
                                     frame->setEnabled(false);
                                     p->hide();
                                     // Disabling the button keeps a question from paying twice
                                     // when its page is shown again.
                                     ok->setEnabled(false);
                                 });
            }
            Place(*page);
        }
        page->show();
        page->raise();
        page->activateWindow();
    };
    for (int cell = 1; cell <= rules::MainGameQuestions; ++cell) {
        auto* label = static_cast<ClickLabel*>(controls.at("Label" + std::to_string(cell)));
        // The label and cell number are copied since they change with each turn of the loop;
        // showPage outlives the event loop.
        label->onClick = [&showPage, label, cell] {
            showPage(rules::PageOfQuestion(cell));
            label->hide();
        };
    }
    // Ends the event loop below with code 0, which main returns.
    static_cast<ClickLabel*>(controls.at("Label49"))->onClick = [] { QApplication::exit(0); };

    label("Lbl1")->setText(QStringLiteral("0"));
    // The board stays hidden until a verdict admits the player.
    controls.at("Frame1")->hide();
    main.show();
    return app.exec();
}
