#pragma once

// Input as the window system delivers it: events queued for a window's
// QWindow and handled only when the event loop next runs, so that a whole
// burst is queued before its first event acts. Each event finds its target
// when it is handled, as a queued X event does: the control under the point
// or the window's focus control at that moment.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <memory>

namespace robustness {

// The timestamps of queued events: one click a second, far apart enough
// that no two presses make a double click. Like the window system's clock,
// it never goes back, whichever game asks it.
class InputClock {
  public:
    quint64 Next() {
        static quint64 time = 1'000'000;
        return time += 1000;
    }
};

inline QWindow& WindowOf(QWidget& widget) {
    QWidget* window = widget.window();
    window->winId();
    return *window->windowHandle();
}

// Sends an event to a window when the event loop next runs, behind
// everything queued before it. The event is made only then: Qt keeps one
// state per pointing device, which events made in advance would share.
template <typename MakeEvent>
void Queue(QWindow& target, MakeEvent make) {
    QPointer<QWindow> window(&target);
    QMetaObject::invokeMethod(
        qApp,
        [window, make] {
            if (window != nullptr) {
                std::unique_ptr<QEvent> event = make();
                QCoreApplication::sendEvent(window, event.get());
            }
        },
        Qt::QueuedConnection);
}

// A left press and release queued for the window at a point of its own.
inline void PostClick(QWidget& window, QPoint place, InputClock& clock) {
    QWindow& target = WindowOf(window);
    const quint64 time = clock.Next();
    const QPointF local(place);
    const QPointF global(window.mapToGlobal(place));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        Queue(target, [=]() -> std::unique_ptr<QEvent> {
            auto event = std::make_unique<QMouseEvent>(type, local, local, global, Qt::LeftButton,
                                                       held, Qt::NoModifier);
            event->setTimestamp(time);
            return event;
        });
    }
}

// A click queued at the middle of a control, at the place it has when the
// click is queued.
inline void PostClickOn(QWidget& control, InputClock& clock, QPoint within = {}) {
    const QPoint inside = within.isNull() ? control.rect().center() : within;
    PostClick(*control.window(), control.mapTo(control.window(), inside), clock);
}

// A key pressed and released, queued for the window; it goes to whatever
// control of that window has the focus when it is handled.
inline void PostKey(QWidget& window, Qt::Key key, InputClock& clock) {
    QWindow& target = WindowOf(window);
    const quint64 time = clock.Next();
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        Queue(target, [=]() -> std::unique_ptr<QEvent> {
            auto event = std::make_unique<QKeyEvent>(type, key, Qt::NoModifier, text);
            event->setTimestamp(time);
            return event;
        });
    }
}

// Handles everything queued so far, posted events and what they cause.
inline void Deliver() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace robustness
