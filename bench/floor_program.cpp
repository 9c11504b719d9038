// The floor of the benchmark: the least a Qt program does to show the same
// windows. One frameless main window of the main window's size and fourteen
// frameless windows of a page's size, each with as many plain child widgets
// as the game's window of that place has controls, and an OK button on each
// page that writes a figure on the main window and hides the page.
//
// Arguments: the number of child widgets of the main window and of each of
// the fourteen pages, as the game program reports them.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <vector>

#include "bench/paint_clock.h"

namespace {

constexpr int MainWidth = 745;
constexpr int MainHeight = 528;
constexpr int PageWidth = 745;
constexpr int PageHeight = 529;
constexpr Qt::WindowFlags Frameless = Qt::Window | Qt::FramelessWindowHint | Qt::Tool;

// Plain widgets painting their background, laid out in a grid of 30 px.
void AddPlainChildren(QWidget& window, int count) {
    for (int i = 0; i < count; ++i) {
        auto* child = new QWidget(&window);
        child->setAutoFillBackground(true);
        child->setGeometry((i % 24) * 30 + 5, (i / 24) * 30 + 5, 25, 25);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        counts.push_back(std::atoi(argv[i]));
    }
    counts.resize(15, 1);

    bench::PaintClock clock;
    QWidget main(nullptr, Frameless);
    main.setObjectName("Main");
    main.setFixedSize(MainWidth, MainHeight);
    // One of the main window's children is the figure the OK buttons write.
    auto* figure = new QLabel("0", &main);
    figure->setGeometry(400, 420, 180, 40);
    AddPlainChildren(main, counts[0] - 1);
    clock.Arm(&main);
    main.show();
    bench::Report("first_paint_at", clock.Wait());

    std::vector<std::unique_ptr<QWidget>> pages;
    int sum = 0;
    for (int k = 2; k <= 15; ++k) {
        const QString name = QString("Page%1").arg(k);
        clock.Arm(name);
        const long long shown = bench::NowNs();
        auto page = std::make_unique<QWidget>(nullptr, Frameless);
        page->setObjectName(name);
        page->setFixedSize(PageWidth, PageHeight);
        auto* ok = new QPushButton("OK", page.get());
        ok->setGeometry(395, 128, 57, 23);
        AddPlainChildren(*page, counts[k - 1] - 1);
        QObject::connect(ok, &QPushButton::clicked, page.get(), [&sum, figure, p = page.get()] {
            sum += 100;
            figure->setText(QString::number(sum));
            p->hide();
        });
        page->show();
        bench::Report(qPrintable(QString("page_%1").arg(k)), clock.Wait() - shown);

        clock.Arm(figure);
        const long long pressed = bench::NowNs();
        QTest::mouseClick(ok, Qt::LeftButton);
        bench::Report(qPrintable(QString("ok_%1").arg(k)), clock.Wait() - pressed);
        pages.push_back(std::move(page));
    }
    bench::Report("peak_kb", bench::PeakMemoryKb());
    return 0;
}
