/*
 * Reads raw xcb events ahead of Qt. When a click or the focus reaches another window of the
 * program while a modal widget is visible, that widget is raised, and for a focus event it is
 * given the focus as well. One filter, on Qt's own connection, does this and consumes no event.
 */
#include "forms/blocked_windows.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace forms {

namespace {

// Windows without a platform handle are passed over, because winId() would create one. The
// prompt's own id gives false, as does an id not among Qt's top-level windows.
bool IsOtherWindowOfOurs(xcb_window_t id, const QWidget& prompt) {
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->handle() != nullptr && window->winId() == id) {
            return window != prompt.windowHandle();
        }
    }
    return false;
}

class BlockedWindows : public QAbstractNativeEventFilter {
  public:
    explicit BlockedWindows(xcb_connection_t* connection) : m_connection(connection) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client's request; masked off, 0x84 counts as
        // 4, a button press.
        const int kind = event->response_type & ~0x80;
        if (kind != XCB_BUTTON_PRESS && kind != XCB_FOCUS_IN) {
            return false;
        }
        QWidget* prompt = QApplication::activeModalWidget();
        if (prompt == nullptr || !prompt->isVisible()) {
            return false;
        }
        // The two structures hold the window at different offsets, so the cast must follow the
        // kind.
        const xcb_window_t window =
            kind == XCB_FOCUS_IN ? reinterpret_cast<const xcb_focus_in_event_t*>(event)->event
                                 : reinterpret_cast<const xcb_button_press_event_t*>(event)->event;
        if (!IsOtherWindowOfOurs(window, *prompt)) {
            return false;
        }
        prompt->raise();
        if (kind == XCB_FOCUS_IN) {
            // The program holds the focus now, so it may move it among its
            // own windows.
            xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT,
                                static_cast<xcb_window_t>(prompt->winId()), XCB_CURRENT_TIME);
            xcb_flush(m_connection);
        }
        // Qt goes on with the event, and drops a click on a blocked window.
        return false;
    }

  private:
    xcb_connection_t* m_connection;
};

}  // namespace

void KeepPromptInFrontOfBlockedWindows(QApplication& app) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    // Static because Qt keeps only the pointer, so the filter must outlive this call.
    static BlockedWindows filter(x11->connection());
    app.installNativeEventFilter(&filter);
}

}  // namespace forms
