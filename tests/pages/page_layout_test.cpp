// The fourteen page windows as built: names, geometry, texts, fonts and
// colours of every control, the extra drawing of questions 3 and 39, the fit
// of every text in the real font, and the tab order.

#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

#include "../support/design_face.h"
#include "expected_pages.h"
#include "forms/design_figures.h"
#include "forms/design_frame.h"
#include "forms/form_builder.h"
#include "forms/twips.h"
#include "rules/question_bank.h"
#include "screens/page_design.h"
#include "screens/page_form.h"

using expected::Px;
using expected::PxRect;

namespace {

// Bank texts pass through DesignText before they are compared or measured, so the expected side is
// a QString like the one the control returns.
QString Text(std::u16string_view text) {
    return forms::DesignText(text);
}

QString Name(const std::string& name) {
    return QString::fromStdString(name);
}

// A failed check in here leaves only this helper: the test is marked as failed, but the caller
// carries on with its next line.
void CheckFont(const QFont& font, double points, bool bold, bool italic) {
    // Times New Roman, asked for by the name of its metric twin where it is
    // not installed itself.
    QVERIFY2(font.family() == QStringLiteral("Times New Roman") ||
                 font.family() == QStringLiteral("Liberation Serif"),
             qPrintable(font.family()));
    QCOMPARE(font.pointSizeF(), points);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
    QCOMPARE(font.underline(), false);
}

// Whether any pixel in the box has exactly the colour.
bool HasPixel(const QImage& image, const QRect& box, QRgb colour) {
    // Clipping to the image keeps pixel() within its bounds; a box wholly outside leaves nothing
    // to loop over, and the answer is false.
    const QRect inside = box & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // The mask drops the alpha byte, so colours can be written as plain 0xRRGGBB.
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                return true;
            }
        }
    }
    return false;
}

// On a screen with a device pixel ratio above 1 the grabbed image has more pixels than the widget
// has units. Scaling it back to the widget's size lets the tests use widget coordinates as pixel
// positions, and the fixed format makes two pictures comparable. Grabbing also works for a widget
// that is not shown.
QImage Picture(QWidget& widget) {
    return widget.grab().toImage().scaled(widget.size()).convertToFormat(QImage::Format_RGB32);
}

// The bounding box of the dark (text or line) pixels inside a box.
QRect InkIn(const QImage& image, const QRect& box) {
    QRect ink;
    const QRect inside = box & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                // The box starts out null, and uniting a null box with a pixel gives just that
                // pixel. Without any ink the result stays null, which callers detect with
                // isEmpty().
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// Whether every inked pixel of the control, drawn on its own, is still
// inked in the picture of its parent: nothing in front paints over it.
bool NothingCovers(QWidget& control, const QImage& parentPicture) {
    const QImage alone = Picture(control);
    for (int y = 0; y < alone.height(); ++y) {
        for (int x = 0; x < alone.width(); ++x) {
            // Two thresholds leave a margin: a pixel counts as ink below 128 but as lost only from
            // 160 upwards, so small differences in the smoothing of letter edges do not fail the
            // test.
            if (qGray(alone.pixel(x, y)) < 128 &&
                qGray(parentPicture.pixel(control.pos() + QPoint(x, y))) >= 160) {
                return false;
            }
        }
    }
    return true;
}

// The box of the run of neighbouring inked columns, within rows top to
// bottom, that lies nearest to column x.
QRect InkRunNear(const QImage& image, int top, int bottom, int x) {
    // A column counts as inked if at least one of its rows from top to bottom, both included, is
    // dark.
    auto inked = [&](int column) {
        return !InkIn(image, QRect(column, top, 1, bottom - top + 1)).isEmpty();
    };
    int start = -1;
    // The search widens from x one column at a time, up to ten to each side. At equal distance the
    // left column wins: for d = 3, x - 3 is tried before x + 3.
    for (int d = 0; d <= 10 && start < 0; ++d) {
        start = inked(x - d) ? x - d : inked(x + d) ? x + d : -1;
    }
    if (start < 0) {
        return {};
    }
    int left = start;
    int right = start;
    // This ends at the picture's border at the latest, since InkIn clips to the image and finds no
    // ink in a column outside it.
    while (inked(left - 1)) {
        --left;
    }
    while (inked(right + 1)) {
        ++right;
    }
    // Measuring again trims the rows to those that hold ink, so bottom() is the sign's real lower
    // edge and not the end of the search.
    return InkIn(image, QRect(left, top, right - left + 1, bottom - top + 1));
}

// The form is constructed with the state, so the state has to be declared first: members are built
// in this order and destroyed in reverse, which keeps the state alive as long as the form.
struct Fixture {
    explicit Fixture(int page) : form(page, state) {}
    rules::Module1 state;
    screens::PageForm form;
};

void AddPageRows() {
    QTest::addColumn<int>("page");
    // The range comes from the rules, but each page in it needs a row in expected::Pages, or
    // PageRow reads past the table.
    for (int page = rules::FirstPage; page <= rules::LastPage; ++page) {
        QTest::addRow("Form%d", page) << page;
    }
}

}  // namespace

// Each slot ending in _data supplies the rows for the test of the same name, which reads its row
// with QFETCH; the tests without one build the pages they need themselves. Since the class is
// declared in a .cpp, its moc output has to be included at the end.
class PageLayoutTest : public QObject {
    Q_OBJECT

  private slots:
    void designInTwips_data() { AddPageRows(); }
    void designInTwips();
    void conformance_data() { AddPageRows(); }
    void conformance();
    void extraDrawing();
    void extraDrawingStaysWhenClosed();
    void raisedTwoReadsAsExponent();
    void barsSitUnderTheSigns();
    void questionTextsFit_data();
    void questionTextsFit();
    void optionCaptionsFit_data() { AddPageRows(); }
    void optionCaptionsFit();
    void tabOrder_data() { AddPageRows(); }
    void tabOrder();
};

// The built design, to the twip: pixels round 5 twips away, so the design
// itself is compared with the layout.
void PageLayoutTest::designInTwips() {
    QFETCH(int, page);
    const expected::Page& row = expected::PageRow(page);
    // No window is involved here: the design is plain data, and its controls are looked up by
    // name.
    const forms::WindowDesign design = screens::BuildPageDesign(page);
    QCOMPARE(design.width, row.width);
    QCOMPARE(design.height, expected::PageHeight);
    auto box = [&design](const std::string& name) -> std::array<double, 4> {
        for (const forms::ControlDesign& control : design.controls) {
            if (control.name == name) {
                return {control.left, control.top, control.width, control.height};
            }
        }
        // No expected box has negative values, so a missing control shows up as a failed
        // comparison.
        return {-1, -1, -1, -1};
    };
    using Box = std::array<double, 4>;
    for (int slot = 0; slot < 3; ++slot) {
        const expected::Question& q = row.questions[static_cast<std::size_t>(slot)];
        const expected::Names names = expected::SlotNames(page, slot);
        QCOMPARE(box(names.frame), Box({double(expected::FrameLeft), double(q.frameTop),
                                        double(expected::FrameWidth), double(q.frameHeight)}));
        QCOMPARE(box(names.label), Box({double(expected::LabelLeft), double(expected::LabelTop),
                                        double(expected::LabelWidth), double(q.labelHeight)}));
        const std::array<int, 4> lefts = expected::OptionLefts(page, slot);
        for (std::size_t p = 0; p < 4; ++p) {
            const Box option = box(names.options[p]);
            QCOMPARE(option[0], double(lefts[p]));
            QCOMPARE(option[1], double(q.optionTop));
            // Option widths vary, so only their range is fixed here. That they stay clear of their
            // neighbours and inside the frame is checked in pixels by conformance.
            QVERIFY(option[2] >= 1575 && option[2] <= 2775);
            QCOMPARE(option[3], double(expected::OptionHeight(page, slot)));
        }
        QCOMPARE(box(names.confirm), Box({2400, double(q.okTop), 3255, 495}));
        QCOMPARE(box(names.ok), Box({double(row.okLeft), double(q.okTop), 855, 345}));
    }
    if (page == 2) {
        QCOMPARE(box("Label5"), Box({4780, 310, 375, 375}));
    }
    if (page == 14) {  // a line's box holds its two ends
        QCOMPARE(box("Line1"), Box({7530, 600, 7700, 600}));
        QCOMPARE(box("Line2"), Box({8100, 600, 8270, 600}));
    }
}

// Builds one page and walks its three questions from top to bottom, checking frame, label,
// options, confirmation label and button of each. Every pointer is verified before use, because
// QVERIFY returns from the test on null and so prevents a crash on the following lines.
void PageLayoutTest::conformance() {
    QFETCH(int, page);
    const expected::Page& row = expected::PageRow(page);
    Fixture fixture(page);
    screens::PageForm& form = fixture.form;

    const QString formName = QStringLiteral("Form%1").arg(page);
    QCOMPARE(form.objectName(), formName);
    QCOMPARE(form.windowTitle(), formName);
    // Width() and Height() report twips, size() the rounded pixels, so the two checks cover both
    // sides of the conversion.
    QCOMPARE(form.Width(), row.width);
    QCOMPARE(form.Height(), expected::PageHeight);
    QCOMPARE(form.size(), QSize(Px(row.width), Px(expected::PageHeight)));
    QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(form.windowType(), Qt::Window);  // kept off the taskbar by its window states
    QCOMPARE(form.palette().color(QPalette::Window), QColor(0xFFE0C0));
    // Three per question: the frame, the confirmation label and the button. The texts and options
    // are children of the frames and do not count here.
    QCOMPARE(form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 9);

    for (int slot = 0; slot < 3; ++slot) {
        const expected::Question& q = row.questions[static_cast<std::size_t>(slot)];
        const expected::Names names = expected::SlotNames(page, slot);
        const int n = expected::QuestionOf(page, slot);
        // The bank is indexed by the question number itself, with no shift by one; numbers here
        // start at 1.
        const rules::BankQuestion& bank = rules::QuestionBank[static_cast<std::size_t>(n)];

        auto* frame = form.ControlAs<forms::DesignFrame>(names.frame);
        QVERIFY(frame);
        QCOMPARE(frame->parentWidget(), &form);
        QCOMPARE(frame->geometry(),
                 PxRect(expected::FrameLeft, q.frameTop, expected::FrameWidth, q.frameHeight));
        QCOMPARE(frame->title(), QStringLiteral("%1) ").arg(n));
        CheckFont(frame->font(), 12, true, true);
        QVERIFY(frame->HasBorder());
        QCOMPARE(frame->palette().color(QPalette::Window), QColor(0xFFE0C0));
        const QImage picture = Picture(*frame);
        QVERIFY2(HasPixel(picture, QRect(0, 0, 40, 16), 0x800000), "caption in #800000");
        // A point in the middle, eight pixels above the lower edge, must show the frame's
        // background, which proves that the colour is really painted and not just set in the
        // palette.
        QCOMPARE(picture.pixel(frame->width() / 2, frame->height() - 8) & 0xFFFFFF, 0xFFE0C0u);
        // The bottom question of page 2 has one extra child, the raised digit, and that of page 14
        // has two, the lines. The usual five are the label and four options.
        const int extras = (page == 2 || page == 14) && slot == 2 ? (page == 2 ? 1 : 2) : 0;
        QCOMPARE(frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 5 + extras);

        auto* label = form.ControlAs<QLabel>(names.label);
        QVERIFY(label);
        QCOMPARE(label->parentWidget(), frame);
        QCOMPARE(label->geometry(), PxRect(expected::LabelLeft, expected::LabelTop,
                                           expected::LabelWidth, q.labelHeight));
        QCOMPARE(label->text(), Text(bank.QuestionText));
        CheckFont(label->font(), 14.25, false, false);
        // The horizontal mask includes AlignAbsolute, so that flag is required too, while vertical
        // alignment is left unchecked.
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter | Qt::AlignAbsolute);
        QVERIFY(label->wordWrap());
        QVERIFY(!label->autoFillBackground());
        // The label's box can reach over the options: in page 12's top question it runs from 360
        // to 360 + 1215 = 1575, but the options start at 1200. The label must therefore not fill
        // its background, and what lies in front of it must not hide its text.
        QVERIFY2(NothingCovers(*label, picture), "the question text is painted over");

        const std::array<int, 4> lefts = expected::OptionLefts(page, slot);
        for (int p = 0; p < 4; ++p) {
            auto* option = form.ControlAs<QRadioButton>(names.options[static_cast<std::size_t>(p)]);
            QVERIFY(option);
            QCOMPARE(option->parentWidget(), frame);
            QCOMPARE(option->x(), Px(lefts[static_cast<std::size_t>(p)]));
            QCOMPARE(option->y(), Px(q.optionTop));
            QCOMPARE(option->height(),
                     Px(q.optionTop + expected::OptionHeight(page, slot)) - Px(q.optionTop));
            QVERIFY2(option->width() >= Px(1575) && option->width() <= Px(2775),
                     qPrintable(option->objectName()));
            // right() is the last column inside the box, x + width - 1, hence the strict
            // comparison.
            QVERIFY(option->geometry().right() < frame->width());
            if (p < 3) {  // options never overlap their right-hand neighbour
                QVERIFY(option->geometry().right() < Px(lefts[static_cast<std::size_t>(p + 1)]));
            }
            // A caption shown on two lines contains a line break where the bank's text has a
            // space, so breaks are turned back into spaces first.
            QCOMPARE(option->text().replace(QLatin1Char('\n'), QLatin1Char(' ')),
                     Text(bank.OptionCaptions[static_cast<std::size_t>(p)]));
            CheckFont(option->font(), 12.75, false, false);
            QCOMPARE(option->palette().color(QPalette::Window), QColor(0xFFE0C0));
            // The upper right corner is sampled because it lies away from both the indicator and
            // the caption's letters.
            QCOMPARE(picture.pixel(option->geometry().right() - 1, option->y() + 2) & 0xFFFFFF,
                     0xFFE0C0u);
            QVERIFY(!option->isChecked());
        }

        auto* confirm = form.ControlAs<QLabel>(names.confirm);
        QVERIFY(confirm);
        QCOMPARE(confirm->parentWidget(), &form);
        QCOMPARE(confirm->geometry(), PxRect(2400, q.okTop, 3255, 495));
        QCOMPARE(confirm->text(), QStringLiteral("Подтвердите ответ:"));
        CheckFont(confirm->font(), 12.75, true, true);
        QCOMPARE(confirm->palette().color(QPalette::WindowText), QColor(0x800000));
        QCOMPARE(confirm->alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight | Qt::AlignAbsolute);
        QVERIFY(!confirm->autoFillBackground());
        QVERIFY(HasPixel(Picture(*confirm), confirm->rect(), 0x800000));

        auto* ok = form.ControlAs<QPushButton>(names.ok);
        QVERIFY(ok);
        QCOMPARE(ok->parentWidget(), &form);
        QCOMPARE(ok->geometry(), PxRect(row.okLeft, q.okTop, 855, 345));
        // This ties the expected figures to each other: the button starts 15 twips above the
        // frame's lower edge, as in 120 + 1815 - 15 = 1920. Changing a frame's height in the table
        // means changing okTop as well.
        QCOMPARE(q.okTop, q.frameTop + q.frameHeight - 15);
        // Both letters are Cyrillic, written as escapes because they look just like Latin O and K,
        // which would not compare equal.
        QCOMPARE(ok->text(), QString::fromUtf16(u"\u041E\u041A"));
        CheckFont(ok->font(), 12, true, true);
        QCOMPARE(ok->palette().color(QPalette::Button), QColor(0xFFFFFF));
        QCOMPARE(Picture(*ok).pixel(4, ok->height() / 2) & 0xFFFFFF, 0xFFFFFFu);  // white face
    }
    // The extra controls must exist on their own page and be absent from all the others.
    QCOMPARE(form.Control("Label5") != nullptr, page == 2);
    QCOMPARE(form.Control("Line1") != nullptr, page == 14);
    QCOMPARE(form.Control("Line2") != nullptr, page == 14);
}

void PageLayoutTest::extraDrawing() {
    Fixture form2(2);
    auto* raised = form2.form.ControlAs<QLabel>("Label5");
    QVERIFY(raised);
    QCOMPARE(raised->parentWidget(), form2.form.Control("Frame3"));
    QCOMPARE(raised->geometry(), PxRect(4780, 310, 375, 375));
    QCOMPARE(raised->text(), QStringLiteral("2"));
    CheckFont(raised->font(), 11.25, true, false);
    QCOMPARE(raised->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter | Qt::AlignAbsolute);
    QVERIFY(!raised->autoFillBackground());
    // It lies in front of the question's text.
    const QObjectList& siblings = raised->parentWidget()->children();
    // The order of children is also the stacking order of sibling widgets: a later one is drawn
    // over an earlier one.
    QVERIFY(siblings.indexOf(raised) > siblings.indexOf(form2.form.Control("Label3")));

    Fixture form14(14);
    const std::array<std::pair<const char*, std::pair<QPoint, QPoint>>, 2> lines{{
        {"Line1", {QPoint(Px(7530), Px(600)), QPoint(Px(7700), Px(600))}},
        {"Line2", {QPoint(Px(8100), Px(600)), QPoint(Px(8270), Px(600))}},
    }};
    // The ends are given in the coordinates of Frame3, with each end rounded to pixels on its own.
    for (const auto& [name, ends] : lines) {
        auto* line = form14.form.ControlAs<forms::DesignLine>(name);
        QVERIFY(line);
        QCOMPARE(line->parentWidget(), form14.form.Control("Frame3"));
        QCOMPARE(line->From(), ends.first);
        QCOMPARE(line->To(), ends.second);
    }
}

// Closing the question (frame disabled, page hidden) leaves the "2" and the
// two lines drawn exactly as before, not greyed, not hidden.
void PageLayoutTest::extraDrawingStaysWhenClosed() {
    for (const auto& [page, names] : {std::pair{2, std::vector<const char*>{"Label5"}},
                                      std::pair{14, std::vector<const char*>{"Line1", "Line2"}}}) {
        Fixture fixture(page);
        QWidget* frame = fixture.form.Control("Frame3");
        std::vector<QImage> before;
        for (const char* name : names) {
            before.push_back(Picture(*fixture.form.Control(name)));
            // Black must be found before closing; otherwise two equally blank pictures would pass
            // the comparison below.
            QVERIFY(HasPixel(before.back(), before.back().rect(), 0x000000));
        }
        // The window has to be visible for the simulated click to reach the button, and only then
        // does isVisible() turning false show that the click hid it.
        fixture.form.Show();
        QTest::mouseClick(fixture.form.Control("Command3"), Qt::LeftButton);
        QVERIFY(!frame->isEnabled());
        QVERIFY(!fixture.form.isVisible());
        for (std::size_t i = 0; i < names.size(); ++i) {
            QWidget* drawing = fixture.form.Control(names[i]);
            // isHidden() tells whether the control itself was hidden. isVisible() would be false
            // here in any case, since the whole window is hidden by now.
            QVERIFY(!drawing->isHidden());
            // The pictures must match pixel for pixel, so a text greyed by the disabled frame
            // would fail.
            QCOMPARE(Picture(*drawing), before[i]);
        }
    }
}

// Question 3 as drawn: the "2" stands in the gap right after the letter
// "а", clear of the question's own text, and higher than the letter.
void PageLayoutTest::raisedTwoReadsAsExponent() {
    Fixture fixture(2);
    // Pixels at 96 dpi, as many more as the pixels are smaller.
    auto px = [](double at96) {
        // At 96 dpi a pixel is 15 twips. With 12 twips to the pixel, px(12) becomes 12 * 15 / 12 =
        // 15 pixels.
        return static_cast<int>(std::lround(at96 * 15 / forms::TwipsPerPixel()));
    };
    QWidget& frame = *fixture.form.Control("Frame3");
    QWidget& raised = *fixture.form.Control("Label5");
    // The ink is found in the label's own picture and then moved by its position, which puts it in
    // the frame's coordinates like everything measured below.
    const QRect two = InkIn(Picture(raised), raised.rect()).translated(raised.pos());
    QVERIFY(!two.isEmpty());
    // With the digit hidden, the frame's picture shows only the question's text, so ink found near
    // the digit's place must belong to the text.
    raised.hide();
    const QImage question = Picture(frame);
    raised.show();
    // The area is one column wider on each side than the digit, so touching letters fail as well
    // as overlapping ones.
    QVERIFY2(InkIn(question, two.adjusted(-1, 0, 1, 0)).isEmpty(), "the 2 overlaps the text");
    // The letter just before the gap.
    const QRect letter = InkIn(question, QRect(two.left() - px(12), two.top(), px(11), px(30)));
    QVERIFY(!letter.isEmpty());
    QVERIFY2(two.left() - letter.right() <= px(3), "the 2 follows the letter closely");
    QVERIFY2(InkIn(question, QRect(two.right() + 1, two.top(), px(3), px(30))).isEmpty(),
             "room after the 2");
    // The digit has to end at least three pixels above the foot of the letter and begin higher
    // than it. The letter was searched for from the digit's top row down, so one that reaches this
    // row gives equal tops and fails.
    QVERIFY2(two.bottom() <= letter.bottom() - px(3) && two.top() < letter.top(),
             qPrintable(QStringLiteral("2 rows %1-%2, letter rows %3-%4")
                            .arg(two.top())
                            .arg(two.bottom())
                            .arg(letter.top())
                            .arg(letter.bottom())));
}

// Question 39 as drawn: each bar lies centred under its sign, touching the
// sign's lower edge, so that they read as the signs of non-strict inequality.
void PageLayoutTest::barsSitUnderTheSigns() {
    Fixture fixture(14);
    QWidget& frame = *fixture.form.Control("Frame3");
    for (const char* name : {"Line1", "Line2"}) {
        auto& bar = *fixture.form.ControlAs<forms::DesignLine>(name);
        // Both bars are hidden before the picture is taken, otherwise their own ink would be taken
        // for part of the signs.
        bar.hide();
    }
    const QImage question = Picture(frame);
    for (const char* name : {"Line1", "Line2"}) {
        auto& bar = *fixture.form.ControlAs<forms::DesignLine>(name);
        bar.show();
        // The lower half of the sign (the quotes beside it stay higher): the
        // run of inked columns nearest the bar's middle.
        const QRect sign = InkRunNear(question, bar.From().y() - 6, bar.From().y() - 1,
                                      (bar.From().x() + bar.To().x()) / 2);
        QVERIFY(!sign.isEmpty());
        // Halves are kept: a sign on columns 10 to 15 has its centre at 12.5.
        const double signCentre = (sign.left() + sign.right()) / 2.0;
        const double barCentre = (bar.From().x() + bar.To().x()) / 2.0;
        const QString what = QStringLiteral("%1: sign columns %2-%3, bar %4-%5, rows %6 and %7")
                                 .arg(QLatin1String(name))
                                 .arg(sign.left())
                                 .arg(sign.right())
                                 .arg(bar.From().x())
                                 .arg(bar.To().x())
                                 .arg(sign.bottom())
                                 .arg(bar.From().y());
        // Two pixels at 96 dpi, as many more as the pixels are smaller.
        const double tolerance = 2 * 15 / forms::TwipsPerPixel();
        QVERIFY2(std::abs(signCentre - barCentre) <= tolerance, qPrintable(what));
        // The searched rows end one above the bar, so a sign that reaches right down to it gives a
        // distance of 1.
        QVERIFY2(bar.From().y() - sign.bottom() >= 0 && bar.From().y() - sign.bottom() <= tolerance,
                 qPrintable(what));
    }
}

void PageLayoutTest::questionTextsFit_data() {
    QTest::addColumn<int>("question");
    // One row per question rather than per page, so that a text that does not fit is reported by
    // its number.
    for (int n = 1; n <= rules::MainGameQuestions; ++n) {
        QTest::addRow("%d", n) << n;
    }
}

// Each question's text, laid out centred and wrapped at the label's 713
// pixels in the real font, stays within the label's height and ends above
// the options, which on some pages lie inside the label's box.
void PageLayoutTest::questionTextsFit() {
    QFETCH(int, question);
    // The helper returns the reason as text when the font is missing, and null otherwise. Widths
    // measured in a substitute font would prove nothing, so the test is skipped, not failed.
    if (const char* why = support::LiberationSerifMissing()) {
        QSKIP(why);
    }
    const QFont font = forms::DesignFont({14.25, false, false, false});
    const QFontMetrics metrics(font);
    const int page = rules::PageOfQuestion(question);
    // The reverse of expected::QuestionOf: question 39 gives 38 % 3 = 2, the bottom slot.
    const int slot = (question - 1) % 3;
    const expected::Question& layout =
        expected::PageRow(page).questions[static_cast<std::size_t>(slot)];
    const int height = Px(layout.labelHeight);
    const QString text = Text(rules::QuestionBank[static_cast<std::size_t>(question)].QuestionText);
    // The height offered is far larger than needed, so only the width limits the layout and the
    // result tells how tall the wrapped text really is.
    const QRect box = metrics.boundingRect(QRect(0, 0, Px(expected::LabelWidth), 100000),
                                           Qt::TextWordWrap | Qt::AlignHCenter, text);
    QVERIFY2(box.height() <= height,
             qPrintable(QStringLiteral("%1 px for %2 px").arg(box.height()).arg(height)));
    // Wrapping happens between words, so a single word wider than the label would still stick out;
    // this check catches it.
    QVERIFY(box.width() <= Px(expected::LabelWidth));
    // For page 12's top question this is the stricter limit: at 15 twips to the pixel the label is
    // 81 pixels tall, but with its top at 24 and the options at 80 only 56 are left for text.
    QVERIFY2(Px(expected::LabelTop) + box.height() <= Px(layout.optionTop),
             qPrintable(QStringLiteral("text ends at %1 px, options start at %2 px")
                            .arg(Px(expected::LabelTop) + box.height())
                            .arg(Px(layout.optionTop))));
}

// Each caption with the option's indicator fits its option; the options of
// Form4's bottom question take two lines.
void PageLayoutTest::optionCaptionsFit() {
    QFETCH(int, page);
    Fixture fixture(page);
    if (const char* why = support::LiberationSerifMissing()) {
        QSKIP(why);
    }
    const QFont font = forms::DesignFont({12.75, false, false, false});
    const QFontMetrics metrics(font);
    for (int slot = 0; slot < 3; ++slot) {
        for (const std::string& name : expected::SlotNames(page, slot).options) {
            auto* option = fixture.form.ControlAs<QRadioButton>(name);
            // Captions carry their line breaks in the text, so each line is measured alone and the
            // widest one decides.
            const QStringList lines = option->text().split(QLatin1Char('\n'));
            int widest = 0;
            for (const QString& line : lines) {
                widest = std::max(widest, metrics.horizontalAdvance(line));
            }
            QStyle* style = option->style();
            // The button's round indicator and the gap after it use up part of the width, and both
            // depend on the style.
            const int indicator = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                                  style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
            const QString what = QStringLiteral("%1 \"%2\": %3 + %4 px in %5 px")
                                     .arg(Name(name), option->text())
                                     .arg(widest)
                                     .arg(indicator)
                                     .arg(option->width());
            QVERIFY2(widest + indicator <= option->width(), qPrintable(what));
            // The size hint is the style's own estimate, which may add margins that the sum above
            // leaves out.
            QVERIFY2(option->sizeHint().width() <= option->width(), qPrintable(what));
            QVERIFY(static_cast<int>(lines.size()) * metrics.lineSpacing() <= option->height());
            const bool twoLines = page == 4 && slot == 2;
            const bool breakable = option->text().contains(QLatin1Char('\n')) ||
                                   option->text().contains(QLatin1Char(' '));
            // Two lines are expected only in page 4's bottom question, and there only for captions
            // with a space or break in them; a caption of one word stays on one line. A line break
            // on any other page fails.
            QCOMPARE(lines.size(), twoLines && breakable ? 2 : 1);
        }
    }
}

void PageLayoutTest::tabOrder() {
    QFETCH(int, page);
    Fixture fixture(page);
    QStringList expectedOrder;
    for (const std::string& name : expected::TabOrder(page)) {
        // The expected list also names frames and labels. They are dropped here, since only
        // options and buttons are stops for the Tab key.
        if (name.starts_with("Option") || name.starts_with("Command")) {
            expectedOrder << Name(name);
        }
    }
    QStringList chain;
    // The focus chain is a ring through all widgets of the window, so the walk ends when it is
    // back at the form.
    for (QWidget* w = fixture.form.nextInFocusChain(); w != &fixture.form;
         w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) != 0) {
            chain << w->objectName();
        }
    }
    // Tab goes round the controls and back to the first; where the window
    // itself sits in that ring does not matter, as it takes no focus (the
    // first focus is the play test's concern).
    const qsizetype first = chain.indexOf(expectedOrder.front());
    QVERIFY(first >= 0);
    // The ring is turned so that it starts at the expected first control: a chain C, A, B with A
    // expected first is read as A, B, C.
    const QStringList fromFirst = chain.mid(first) + chain.mid(0, first);
    QVERIFY2(fromFirst == expectedOrder, qPrintable(fromFirst.join(QLatin1Char(' '))));
}

// The result of the run becomes the exit code, which is zero only if no test failed.
int main(int argc, char** argv) {
    return RunPagesTest<PageLayoutTest>(argc, argv);
}

#include "page_layout_test.moc"
