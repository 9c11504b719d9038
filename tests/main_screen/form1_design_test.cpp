// The main window as built: every control's place, text, font, colours,
// alignment and visibility against the window's layout; stacking; focus.
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "../support/design_face.h"
#include "../support/prompt_at_once.h"
#include "forms/announcer.h"
#include "forms/design_figures.h"
#include "forms/design_frame.h"
#include "forms/design_label.h"
#include "forms/forms_runtime.h"
#include "forms/twips.h"
#include "screens/form1.h"
#include "screens/form1_design.h"

using namespace Qt::StringLiterals;
using forms::ToTwips;

namespace {

// Half a pixel: the most a rounded edge can be off.
constexpr double EdgeTolerance = 7.5;

// Asks the palette at run time, as the expected colour is the system's and not a fixed number;
// this needs the QApplication that main makes.
QColor Highlighted() {
    return QApplication::palette().color(QPalette::HighlightedText);
}
QColor ButtonTextColour() {
    return QApplication::palette().color(QPalette::ButtonText);
}

// One row of the layout, in twips relative to the parent control. The control test reads the
// fields that suit the widget it finds: points of 0 skips the font checks, a null text leaves a
// label's wording unchecked, and an empty but not null one demands an empty label. name is a bare
// pointer, so what it points to must outlive the row.
struct Expected {
    const char* name;
    const char* parent;
    double left, top, width, height;
    QString text;
    double points;
    bool bold, italic, underline;
    QColor foreground;  // invalid: not checked
    QColor background;  // invalid: transparent label / not checked
    Qt::Alignment align;
    bool visible;
};

// Builds the layout afresh: 19 rows written out, then the 42 board cells computed from six runs,
// 61 in all. Several tests share it, so a control added to the window needs a row here. A further
// call invalidates the name pointers of the cell rows returned earlier; finish with one list
// before asking for the next.
QList<Expected> ExpectedControls() {
    const QColor white(0xFFFFFF);
    QList<Expected> rows = {
        {"Frame3",
         "Form1",
         5640,
         4560,
         5775,
         3375,
         "Frame3",
         0,
         false,
         false,
         false,
         {},
         QColor(0xFF8000),
         {},
         true},
        {"Label49",
         "Frame3",
         0,
         2760,
         5655,
         615,
         u"Выход"_s,
         12.75,
         true,
         true,
         true,
         ButtonTextColour(),
         {},
         Qt::AlignHCenter,
         true},
        {"Lbl4",
         "Frame3",
         1920,
         240,
         3375,
         615,
         "",
         12.75,
         true,
         true,
         false,
         QColor(0x800000),
         {},
         Qt::AlignRight,
         true},
        {"Lbl3",
         "Frame3",
         120,
         720,
         5295,
         375,
         "",
         12.75,
         true,
         true,
         false,
         ButtonTextColour(),
         {},
         Qt::AlignHCenter,
         true},
        {"Lbl2",
         "Frame3",
         360,
         240,
         1935,
         375,
         "",
         12.75,
         true,
         true,
         false,
         ButtonTextColour(),
         {},
         Qt::AlignLeft,
         true},
        {"Label47",
         "Frame3",
         3960,
         1920,
         1095,
         615,
         u"руб."_s,
         26.25,
         true,
         false,
         false,
         white,
         {},
         Qt::AlignLeft,
         true},
        {"Lbl1",
         "Frame3",
         720,
         1920,
         2655,
         615,
         "0",
         26.25,
         true,
         false,
         false,
         white,
         {},
         Qt::AlignLeft,
         true},
        {"Label46",
         "Frame3",
         0,
         1320,
         5535,
         615,
         u"Ваш выигрыш - "_s,
         20.25,
         true,
         false,
         false,
         ButtonTextColour(),
         {},
         Qt::AlignHCenter,
         true},
        {"Frame2",
         "Form1",
         0,
         4560,
         5635,
         3375,
         "Frame2",
         0,
         false,
         false,
         false,
         {},
         QColor(0xFFE0C0),
         {},
         true},
        {"Command1",
         "Frame2",
         1080,
         840,
         3135,
         1455,
         u"Начать отборочный тур"_s,
         12.75,
         true,
         true,
         false,
         {},
         QColor(0xFFC080),
         {},
         true},
        {"Shape1",
         "Frame2",
         1320,
         1080,
         3135,
         1455,
         "",
         0,
         false,
         false,
         false,
         QColor(0xFF8000),
         QColor(0xFF8000),
         {},
         true},
        {"Frame1",
         "Form1",
         0,
         0,
         11175,
         4575,
         u"Удачи!!!"_s,
         0,
         false,
         false,
         false,
         {},
         QColor(Qt::black),
         {},
         false},
        {"Label50",
         "Frame1",
         120,
         310,
         4575,
         495,
         "Quorvane",
         14.25,
         true,
         true,
         true,
         white,
         {},
         Qt::AlignHCenter,
         true},
        {"Label48",
         "Frame1",
         9000,
         3240,
         2055,
         1215,
         {},
         9.75,
         false,
         true,
         false,
         Highlighted(),
         {},
         Qt::AlignHCenter,
         true},
        {"Label43",
         "Frame1",
         720,
         1080,
         2895,
         495,
         u"100 - 1 000 руб."_s,
         20.25,
         true,
         false,
         false,
         Highlighted(),
         {},
         Qt::AlignLeft,
         true},
        {"Label44",
         "Frame1",
         720,
         2400,
         3615,
         495,
         u"2 000 - 32 000 руб."_s,
         20.25,
         true,
         false,
         false,
         Highlighted(),
         {},
         Qt::AlignLeft,
         true},
        {"Label45",
         "Frame1",
         720,
         3720,
         3855,
         615,
         u"64 000 - 100 000 руб."_s,
         20.25,
         true,
         false,
         false,
         Highlighted(),
         {},
         Qt::AlignLeft,
         true},
        {"Label52",
         "Frame1",
         4920,
         360,
         5175,
         855,
         {},
         12,
         false,
         false,
         false,
         white,
         {},
         Qt::AlignHCenter,
         true},
        {"Label51",
         "Form1",
         120,
         1560,
         10935,
         1455,
         u"До свидания!"_s,
         48,
         true,
         true,
         false,
         QColor(0xC00000),
         {},
         Qt::AlignHCenter,
         false},
    };
    // The board's rows: cells, y; cell N stands at 4800 + 600 x (N - first).
    struct Row {
        int first, last;
        double y;
    };
    const Row boardRows[] = {{1, 9, 360},    {10, 18, 960},  {19, 25, 1680},
                             {26, 32, 2280}, {33, 37, 3000}, {38, 42, 3600}};
    // Static because the cell rows keep bare pointers into these strings after the function
    // returns. Clearing it first keeps a second call from appending another 42.
    static QList<QByteArray> cellNames;
    cellNames.clear();
    for (int n = 1; n <= 42; ++n) {
        cellNames.append("Label" + QByteArray::number(n));
    }
    for (const Row& row : boardRows) {
        for (int n = row.first; n <= row.last; ++n) {
            // Cell 13 is in the run from 10 to 18, so it stands at 4800 + 600 x 3 = 6600 across
            // and 960 down. cellNames counts from 0, hence n - 1.
            rows.append({cellNames[n - 1].constData(), "Frame1", 4800.0 + 600 * (n - row.first),
                         row.y, 600, 600, QString::number(n), 20.25, true, false, false,
                         Highlighted(), QColor(0xC00000), Qt::AlignHCenter, true});
        }
    }
    return rows;
}

QRect TwipsRect(double left, double top, double width, double height) {
    return QRect(qRound(left / forms::TwipsPerPixel()), qRound(top / forms::TwipsPerPixel()),
                 qRound(width / forms::TwipsPerPixel()), qRound(height / forms::TwipsPerPixel()));
}

// One pixel of another colour makes it false, so a stray border line or a letter in the area is
// caught. bottom and right of a QRect are its last row and column, hence the inclusive loops; an
// empty area gives true.
bool AllPixels(const QImage& image, const QRect& area, const QColor& colour) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) != colour) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// Makes Expected known to Qt's meta-type system, so that a whole row can be one column in
// control_data and be fetched back in control. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Expected)

class Form1DesignTest : public QObject {
    Q_OBJECT

    rules::Module1 m_state;
    // Declared after m_state, so it is destroyed before the state it was built on, even if cleanup
    // has not run.
    std::unique_ptr<screens::Form1> m_form;

    // A missing control ends the whole run, not just the current test, so callers can use the
    // result without a null check. QVERIFY would not do here: it leaves with a plain return, which
    // a function with a result cannot use.
    QWidget* Find(const char* name) const {
        QWidget* widget = m_form->Control(name);
        if (widget == nullptr) {
            qFatal("no control %s", name);
        }
        return widget;
    }
    // One pixel format without alpha for all pictures, so that whole images can be compared as
    // well as single pixels.
    QImage Grab() const { return m_form->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  private slots:
    // Runs before every test and every data row, so each of the 61 control rows gets a new window
    // and what one test shows or hides does not reach the next. The state is reset before the form
    // is built on it.
    void init() {
        m_state = {};
        m_form = std::make_unique<screens::Form1>(
            m_state, testing_support::AnsweredAtOnce(
                         [](const rules::Text&, const rules::Text&) { return rules::Text(); }));
        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    void cleanup() { m_form.reset(); }

    void window() {
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Quorvane"));
        // 11175 by 7920 twips is 745 by 528 pixels at 15 twips to the pixel.
        QCOMPARE(m_form->size(), QSize(forms::ToPixels(11175), forms::ToPixels(7920)));
        QCOMPARE(m_form->Width(), 11175.0);
        QCOMPARE(m_form->Height(), 7920.0);
        const Qt::WindowFlags flags = m_form->windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        // A normal window; its window states keep it off the taskbar.
        QCOMPARE(m_form->windowType(), Qt::Window);
        QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
        QCOMPARE(m_form->palette().color(QPalette::Window), QColor(0xFFC080));
        // Frame1 would cover this corner in black; it starts hidden, so the window's own colour
        // shows.
        QCOMPARE(Grab().pixelColor(5, 5), QColor(0xFFC080));
    }

    void control_data() {
        QTest::addColumn<Expected>("expected");
        for (const Expected& row : ExpectedControls()) {
            QTest::newRow(row.name) << row;
        }
    }
    // Checks one layout row against the built widget: first what the kinds share, then the part
    // for its own class. The chain of casts decides which part that is, and a widget of another
    // class fails instead of passing unchecked.
    void control() {
        QFETCH(Expected, expected);
        QWidget* widget = Find(expected.name);
        QCOMPARE(widget->parentWidget()->objectName(), QString::fromLatin1(expected.parent));

        const QRect box = widget->geometry();
        QVERIFY2(qAbs(ToTwips(box.left()) - expected.left) <= EdgeTolerance, "left");
        QVERIFY2(qAbs(ToTwips(box.top()) - expected.top) <= EdgeTolerance, "top");
        // The far edges are checked, not the sizes: each edge may be rounded by up to 7.5 twips,
        // so a width could be 15 off with both edges right. Frame2 ends at 5635 twips, or 375.67
        // pixels; pixel 376 is twip 5640, 5 off, which passes.
        QVERIFY2(qAbs(ToTwips(box.left() + box.width()) - (expected.left + expected.width)) <=
                     EdgeTolerance,
                 "right");
        QVERIFY2(qAbs(ToTwips(box.top() + box.height()) - (expected.top + expected.height)) <=
                     EdgeTolerance,
                 "bottom");
        // isHidden tells the control's own state. isVisible would also be false for the children
        // of Frame1, which starts hidden, though their rows expect true.
        QCOMPARE(!widget->isHidden(), expected.visible);

        if (expected.points > 0) {
            const QFont font = widget->font();
            // Times New Roman, asked for by the name of its metric twin where it is
            // not installed itself.
            QVERIFY2(font.family() == QStringLiteral("Times New Roman") ||
                         font.family() == QStringLiteral("Liberation Serif"),
                     qPrintable(font.family()));
            // The QFont only repeats what was asked for; QFontInfo tells which face the system
            // really found for it.
            QCOMPARE(QFontInfo(font).family(), support::DesignFace());
            QCOMPARE(font.pointSizeF(), expected.points);
            QCOMPARE(font.bold(), expected.bold);
            QCOMPARE(font.italic(), expected.italic);
            QCOMPARE(font.underline(), expected.underline);
        }

        if (auto* frame = qobject_cast<forms::DesignFrame*>(widget)) {
            QCOMPARE(frame->Caption(), expected.text);
            QVERIFY(!frame->HasBorder());
            QVERIFY(frame->autoFillBackground());
            QCOMPARE(frame->palette().color(QPalette::Window), expected.background);
        } else if (auto* label = qobject_cast<forms::DesignLabel*>(widget)) {
            if (!expected.text.isNull()) {
                QCOMPARE(label->text(), expected.text);
            }
            // Without the absolute flag Qt would swap left and right in a right-to-left layout.
            QCOMPARE(label->alignment(), expected.align | Qt::AlignTop | Qt::AlignAbsolute);
            QVERIFY(label->wordWrap());
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->palette().color(QPalette::WindowText), expected.foreground);
            // Of the labels only the board's cells have a background, and the border goes with it.
            QCOMPARE(label->autoFillBackground(), expected.background.isValid());
            QCOMPARE(label->HasBorder(), expected.background.isValid());
            if (expected.background.isValid()) {
                QCOMPARE(label->palette().color(QPalette::Window), expected.background);
            }
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            QCOMPARE(button->text(), expected.text);
            QCOMPARE(button->palette().color(QPalette::Button), expected.background);
        } else if (auto* shape = qobject_cast<forms::DesignShape*>(widget)) {
            QCOMPARE(shape->Fill(), expected.background);
            QCOMPARE(shape->Outline(), expected.foreground);
        } else {
            QFAIL("unexpected kind of control");
        }
    }

    // The design itself, to the twip: pixels round up to 7.5 twips away,
    // which the geometry checks above must allow.
    void designInTwips() {
        const forms::WindowDesign& design = screens::Form1Design();
        QCOMPARE(design.width, 11175.0);
        QCOMPARE(design.height, 7920.0);
        for (const Expected& row : ExpectedControls()) {
            const auto found = std::find_if(
                design.controls.begin(), design.controls.end(),
                [&row](const forms::ControlDesign& control) { return control.name == row.name; });
            QVERIFY2(found != design.controls.end(), row.name);
            // Compared exactly, without the edge tolerance: the expected figures are whole
            // numbers, which doubles hold without error, so a single twip off fails.
            const std::array<double, 4> built{found->left, found->top, found->width, found->height};
            const std::array<double, 4> laidOut{row.left, row.top, row.width, row.height};
            QVERIFY2(built == laidOut, qPrintable(QStringLiteral("%1: %2,%3 %4x%5")
                                                      .arg(QLatin1String(row.name))
                                                      .arg(found->left)
                                                      .arg(found->top)
                                                      .arg(found->width)
                                                      .arg(found->height)));
        }
    }

    // Every control of the window is one the layout names; the board's
    // controls are there once it is shown. The window's announcer, which
    // says its news to screen readers and shows nothing, is no control.
    void noOtherControls() {
        Find("Frame1")->show();
        QSet<QString> named;
        for (const Expected& row : ExpectedControls()) {
            named.insert(QString::fromLatin1(row.name));
        }
        qsizetype controls = 0;
        for (const QWidget* child : m_form->findChildren<QWidget*>()) {
            if (qobject_cast<const forms::Announcer*>(child) != nullptr) {
                continue;
            }
            QVERIFY2(named.contains(child->objectName()), qPrintable(child->objectName()));
            ++controls;
        }
        // The loop has ruled out unknown names, so a lower count here means a missing control and
        // a higher one a control built twice: the set holds each name once, the loop counts each
        // widget.
        QCOMPARE(controls, named.size());
    }

    // Our own texts stay inside their boxes at their fonts.
    void textsFit_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("credits") << "Label48" << QString();
        QTest::newRow("source") << "Label52" << QString();
        QTest::newRow("admitted greeting") << "Lbl2" << u"Поздравляем, "_s;
        QTest::newRow("refused greeting") << "Lbl2" << u"Сожалеем, "_s;
        QTest::newRow("admitted sentence") << "Lbl3" << u"Вы становитесь участником игры."_s;
        QTest::newRow("refused sentence") << "Lbl3" << u"Вы не можете стать участником игры."_s;
        QTest::newRow("caption") << "Label46" << u"Ваш выигрыш - "_s;
        QTest::newRow("all winnings") << "Lbl1" << u"1047600"_s;
        QTest::newRow("band 3") << "Label45" << u"64 000 - 100 000 руб."_s;
        QTest::newRow("farewell") << "Label51" << u"До свидания!"_s;
    }
    void textsFit() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        auto* label = m_form->ControlAs<QLabel>(name.toLatin1().constData());
        QVERIFY(label != nullptr);
        // A null text in the table means the label's present one, which must not be empty. The
        // other texts are measured without being set on the label.
        if (text.isNull()) {
            text = label->text();
            QVERIFY(!text.isEmpty());
        }
        const QRect box = label->contentsRect();
        // Lays the text out in the label's font, wrapped at the box's width and aligned in it, and
        // returns the area it takes. A word wider than the box or a line too many makes that area
        // stick out, and contains fails.
        const QRect needed =
            QFontMetrics(label->font())
                .boundingRect(box, int(label->alignment()) | Qt::TextWordWrap, text);
        QVERIFY2(box.contains(needed), qPrintable(QStringLiteral("%1 needs %2x%3 in %4x%5")
                                                      .arg(name)
                                                      .arg(needed.width())
                                                      .arg(needed.height())
                                                      .arg(box.width())
                                                      .arg(box.height())));
    }

    void stacking() {
        // Qt paints sibling widgets in the order of their parent's child list, so a higher index
        // lies on top. Indexes can be compared only between controls with the same parent, as in
        // each pair below.
        auto index = [this](const char* name) {
            QWidget* widget = Find(name);
            return widget->parentWidget()->children().indexOf(widget);
        };
        QVERIFY(index("Label51") < index("Frame1"));
        QVERIFY(index("Frame1") < index("Frame2"));
        QVERIFY(index("Frame1") < index("Frame3"));
        QVERIFY(index("Shape1") < index("Command1"));
        for (int n = 1; n <= 42; ++n) {
            QVERIFY(index("Label52") < index(("Label" + QByteArray::number(n)).constData()));
        }
    }

    // Drawn: the source note is hidden by cells 1 to 18 and uncovered as they
    // go; the farewell cannot be seen through the board.
    void coveredTexts() {
        Find("Frame1")->show();
        auto* note = m_form->ControlAs<QLabel>("Label52");
        // This geometry is relative to Frame1, which sits at 0, 0 of the window, so it can cut the
        // window's picture unchanged. The note spans 4920 to 10095 across and 360 to 1215 down;
        // cells 1 to 18 span 4800 to 10200 and 360 to 1560, so none of it sticks out.
        const QRect area = note->geometry();
        const QImage covered = Grab().copy(area);
        const QString text = note->text();
        // Emptying the note must change nothing in the picture if the cells really hide it. Its
        // text is put back afterwards because the next step looks for it.
        note->setText(QString());
        QCOMPARE(Grab().copy(area), covered);
        note->setText(text);

        for (int n = 1; n <= 18; ++n) {
            Find(("Label" + QByteArray::number(n)).constData())->hide();
        }
        const QImage uncovered = Grab().copy(area);
        QVERIFY(uncovered != covered);
        // The picture changes by the loss of the cells alone, so white is looked for as well: the
        // note's text is white and the panel behind it black. Both loops stop at the first such
        // pixel.
        bool white = false;
        for (int y = 0; y < uncovered.height() && !white; ++y) {
            for (int x = 0; x < uncovered.width() && !white; ++x) {
                white = uncovered.pixelColor(x, y) == QColor(0xFFFFFF);
            }
        }
        QVERIFY(white);

        // The farewell's box, 120 to 11055 across and 1560 to 3015 down, lies wholly within
        // Frame1, so showing and hiding it must give the same picture.
        Find("Label51")->show();
        const QImage withFarewell = Grab();
        Find("Label51")->hide();
        QCOMPARE(Grab(), withFarewell);
    }

    // Borderless panels draw no line and no caption; the button stands on
    // its shadow.
    void drawnPanels() {
        Find("Frame1")->show();
        const QImage image = Grab();
        // Ends above Frame1's highest label, at 310, so that only a border or caption could break
        // the black.
        QVERIFY(AllPixels(image, TwipsRect(0, 0, 11175, 300), QColor(Qt::black)));
        // This strip and the next cross the upper parts of Frame2 and Frame3. adjusted drops the
        // first row, next to Frame1's lower edge, and both end above the panels' first controls,
        // at 5400 and 4800 twips.
        QVERIFY(
            AllPixels(image, TwipsRect(0, 4575, 5625, 270).adjusted(0, 1, 0, 0), QColor(0xFFE0C0)));
        QVERIFY(AllPixels(image, TwipsRect(5655, 4575, 5500, 225).adjusted(0, 1, 0, 0),
                          QColor(0xFF8000)));
        // The strip of the shadow right of and below the button.
        const QRect shadowCorner = TwipsRect(1080 + 3135 + 30, 4560 + 840 + 1455 + 30, 150, 150);
        QVERIFY(AllPixels(image, shadowCorner, QColor(0xFF8000)));
        const QPoint buttonMiddle = TwipsRect(1080 + 1500, 4560 + 840 + 200, 0, 0).topLeft();
        QVERIFY(image.pixelColor(buttonMiddle) != QColor(0xFF8000));
    }

    void onlyTheStartButtonTakesFocus() {
        Find("Frame1")->show();
        QCOMPARE(m_form->focusPolicy(), Qt::NoFocus);
        for (QWidget* child : m_form->findChildren<QWidget*>()) {
            const bool start = child->objectName() == QStringLiteral("Command1");
            // Checks both ways at once: Command1 must accept focus, and every other child, the
            // announcer included, must refuse it.
            QVERIFY2((child->focusPolicy() != Qt::NoFocus) == start,
                     qPrintable(child->objectName()));
        }
    }
};

// Written out instead of using QTEST_MAIN, so that PrepareApplication runs on the application
// before qExec has init build the first form. The QApplication comes first of all, as no widget
// can be made without it.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    forms::PrepareApplication(app);
    Form1DesignTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "form1_design_test.moc"
