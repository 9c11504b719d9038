// The lower floor of the benchmark: the least any Qt program pays here to
// put a window with text on the screen. One label, nothing else.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Quorvane"));
    label.show();
    return app.exec();
}
