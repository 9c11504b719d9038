// The game side of the benchmark: starts the main window, is admitted by a
// qualifying round answered right, then opens every page through its first
// cell, chooses the right option of the page's top question and presses its
// OK button. Reports when the main window first painted, how long each
// page's first showing and each OK press up to the repainted winnings
// figure took, and the peak memory with all fifteen windows created.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "bench/paint_clock.h"
#include "rules/qualifying_round.h"
#include "rules/question_bank.h"
#include "screens/form1.h"
#include "screens/forms/forms_runtime.h"

namespace {

// The design name of the option at position 1 to 4 of a page's top question.
QString TopOptionName(int page, int position) {
    return QString("Option%1").arg(page == 2 ? position : 17 - position);
}

std::string Name(const QString& name) {
    return name.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    forms::PrepareApplication(app);

    rules::Module1 state;
    int asked = 0;
    screens::Form1 form1(state, [&asked](const rules::Text&, const rules::Text&) {
        const int k = asked++;
        return k == 0 ? rules::Text(u"Иван")
                      : rules::Text(rules::QualifyingTable[k - 1].ExpectedReply);
    });

    bench::PaintClock clock;
    clock.Arm(&form1);
    form1.Show();
    bench::Report("first_paint_at", clock.Wait());
    bench::Report("children_1", form1.findChildren<QWidget*>().size());

    QTest::mouseClick(form1.ControlAs<QPushButton>("Command1"), Qt::LeftButton);
    QCoreApplication::processEvents();

    auto* figure = form1.ControlAs<QLabel>("Lbl1");
    for (int k = rules::FirstPage; k <= rules::LastPage; ++k) {
        const int top = 3 * k - 5;
        clock.Arm(QString("Form%1").arg(k));
        const long long shown = bench::NowNs();
        QTest::mouseClick(form1.Control(Name(QString("Label%1").arg(top))), Qt::LeftButton);
        bench::Report(qPrintable(QString("page_%1").arg(k)), clock.Wait() - shown);

        forms::Form* page = form1.Pages().Page(k);
        bench::Report(qPrintable(QString("children_%1").arg(k)),
                      page->findChildren<QWidget*>().size());
        const int right = rules::QuestionBank[top].RightOption;
        // On the circle: a click beside a short caption would miss the option.
        QWidget* option = page->Control(Name(TopOptionName(k, right)));
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(7, option->height() / 2));

        clock.Arm(figure);
        const long long pressed = bench::NowNs();
        QTest::mouseClick(page->ControlAs<QPushButton>("Command1"), Qt::LeftButton);
        bench::Report(qPrintable(QString("ok_%1").arg(k)), clock.Wait() - pressed);
    }
    bench::Report("peak_kb", bench::PeakMemoryKb());
    bench::Report("winnings", state.Winnings);
    return 0;
}
