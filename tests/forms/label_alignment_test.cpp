// Labels keep their designed alignment whatever the direction of their
// text: a Hebrew or Arabic name stands at the right of a right-aligned
// label and in the middle of a centred one, as a Latin or Cyrillic one does.
// Checked on the pixels the label paints.
#include <QApplication>
#include <QImage>
#include <QWidget>
#include <QtTest>

#include "forms/form_builder.h"
#include "forms/twips.h"

using namespace Qt::StringLiterals;

namespace {

// Builds a white label of this size for each pairing of alignment and text, grabs it as an image
// and measures the blank margins at its left and right. The _data slot supplies the rows, InkOf
// finds the outermost dark columns, and the slot of the same name judges the margins in pixels.
constexpr int BoxWidth = 300;
constexpr int BoxHeight = 60;

// The columns holding ink (dark pixels) in a white box.
struct Ink {
    int left = -1;
    int right = -1;
};

// Going left to right, the first inked column sets left once and each later one overwrites right;
// the break only ends the scan down the current column. Ink in columns 100 to 180 gives 100 and
// 180, and an image without ink leaves both at -1.
Ink InkOf(const QImage& image) {
    Ink ink;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                if (ink.left < 0) {
                    ink.left = x;
                }
                ink.right = x;
                break;
            }
        }
    }
    return ink;
}

}  // namespace

class LabelAlignmentTest : public QObject {
    Q_OBJECT

  private slots:
    void alignmentWhateverTheDirection_data() {
        QTest::addColumn<int>("align");
        QTest::addColumn<QString>("text");
        const QString hebrew = u"שרה כהן"_s;
        const QString arabic = u"ليلى"_s;
        const QString wrapped = u"שרה כהן שרה כהן שרה כהן שרה כהן"_s;  // two lines
        for (const auto& [name, align] :
             {std::pair{"right", forms::Align::Right}, std::pair{"centre", forms::Align::Centre},
              std::pair{"left", forms::Align::Left}}) {
            const int a = static_cast<int>(align);
            QTest::addRow("%s Cyrillic", name) << a << u"Мария"_s;
            QTest::addRow("%s Hebrew", name) << a << hebrew;
            QTest::addRow("%s Arabic", name) << a << arabic;
            QTest::addRow("%s Hebrew wrapped", name) << a << wrapped;
            QTest::addRow("%s Hebrew then Latin", name) << a << u"שרה Smith"_s;
        }
    }
    void alignmentWhateverTheDirection() {
        QFETCH(int, align);
        QFETCH(QString, text);
        const std::u16string owned = text.toStdU16String();
        forms::ControlDesign label =
            forms::Placed(forms::ControlKind::Label, "Label1", "", 0, 0, forms::ToTwips(BoxWidth),
                          forms::ToTwips(BoxHeight), owned, {12.75, true, false, false});
        label.align = static_cast<forms::Align>(align);
        label.foreground = forms::Rgb(0x000000);
        label.background = forms::Rgb(0xFFFFFF);
        forms::WindowDesign design;
        design.name = "Form1";
        design.width = forms::ToTwips(BoxWidth);
        design.height = forms::ToTwips(BoxHeight);
        design.background = forms::Rgb(0xFFFFFF);
        design.controls = {label};
        QWidget window;
        window.resize(BoxWidth, BoxHeight);
        const forms::ControlMap controls = forms::BuildControls(window, design);
        const Ink ink = InkOf(controls.at("Label1")->grab().toImage());

        // Has to come before the margins are judged: with no ink, before would be -1 and after
        // 300, which the left-aligned case would accept.
        QVERIFY2(ink.left >= 0, "the label painted no text");
        const int before = ink.left;
        // Counts blank columns: ink ending at column 297 leaves 300 - 1 - 297 = 2.
        const int after = BoxWidth - 1 - ink.right;
        const QString where =
            u"ink from %1 to %2 of %3"_s.arg(ink.left).arg(ink.right).arg(BoxWidth);
        switch (static_cast<forms::Align>(align)) {
            case forms::Align::Right:
                // The wide margin on the other side is required too, so that a text filling the
                // whole line cannot pass as right-aligned.
                QVERIFY2(after <= 4 && before > 40, qPrintable(where));
                break;
            case forms::Align::Centre:
                // Margins of 110 and 113 pass; a text 3 pixels off centre makes them differ by 6
                // and fails.
                QVERIFY2(qAbs(before - after) <= 4, qPrintable(where));
                break;
            case forms::Align::Left:
                QVERIFY2(before <= 4 && after > 40, qPrintable(where));
                break;
        }
    }
};

QTEST_MAIN(LabelAlignmentTest)
#include "label_alignment_test.moc"
