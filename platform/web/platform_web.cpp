#include <emscripten.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include "platform/platform.h"

// The web: Qt for WebAssembly draws every window of the game into one
// element of the page (index.html here). The page learns that the main
// window is on screen through the function quorvaneShown it may hand the
// module, and then takes its loading line away.

namespace {

// Waits for the first paint of a top-level window, which is the main
// window's, and tells the page once the browser has drawn that frame.
class FirstPaint : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // The window's picture reaches the canvas on the browser's next
            // animation frame; the one after it has been drawn.
            QTimer::singleShot(0, this, [this] {
                // clang-format off
                EM_ASM({
                    requestAnimationFrame(() => requestAnimationFrame(() => {
                        if (typeof Module.quorvaneShown === "function") Module.quorvaneShown();
                    }));
                });
                // clang-format on
                deleteLater();
            });
        }
        return false;
    }
};

// A page has no window manager to activate the windows that come up, so a
// prompt would show without the keyboard; each newly shown window is
// activated here, as a desktop's window manager would.
class ActivateShownWindows : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->isWindow() && window->windowType() != Qt::Popup &&
                window->windowType() != Qt::ToolTip) {
                QTimer::singleShot(0, window, [window] {
                    if (window->isVisible()) {
                        window->activateWindow();
                    }
                });
            }
        }
        return false;
    }
};

}  // namespace

namespace platform {

bool PrepareStart(int, char*[]) {
    return true;
}

void ApplicationStarted(QApplication& app) {
    // A page has no fonts of the system's to draw on: the serif faces the
    // designs ask for come inside the program, as do Qt's Russian strings.
    const QDir faces(QStringLiteral(":/fonts"));
    for (const QString& name : faces.entryList(QDir::Files)) {
        QFontDatabase::addApplicationFont(faces.filePath(name));
    }
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral(":/translations/qtbase_ru.qm"))) {
        QApplication::installTranslator(translator);
    }
    app.installEventFilter(new FirstPaint(&app));
    app.installEventFilter(new ActivateShownWindows(&app));
}

// Never reached: the browser's event loop does not return; the page learns
// of the end from forms::End().
int Finished(int status) {
    return status;
}

}  // namespace platform
