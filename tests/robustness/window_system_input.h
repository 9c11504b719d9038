#pragma once

// Input as the window system delivers it: events posted to a window's
// QWindow and handled only when the event loop next runs, so that a whole
// burst is queued before its first event acts. Each event finds its target
// when it is handled, as a queued X event does: the control under the point
// or the window's focus control at that moment.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace robustness {

// The timestamps of queued events: one click a second, far apart enough
// that no two presses make a double click.
class InputClock {
  public:
    quint64 Next() { return m_time += 1000; }

  private:
    quint64 m_time = 1'000'000;
};

inline QWindow& WindowOf(QWidget& widget) {
    QWidget* window = widget.window();
    window->winId();
    return *window->windowHandle();
}

// A left press and release queued for the window at a point of its own.
inline void PostClick(QWidget& window, QPoint place, InputClock& clock) {
    QWindow& target = WindowOf(window);
    const quint64 time = clock.Next();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        auto* event = new QMouseEvent(type, QPointF(place), QPointF(place),
                                      QPointF(window.mapToGlobal(place)), Qt::LeftButton, held,
                                      {}, QPointingDevice::primaryPointingDevice());
        event->setTimestamp(time);
        QCoreApplication::postEvent(&target, event);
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
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        auto* event = new QKeyEvent(type, key, Qt::NoModifier,
                                    key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        event->setTimestamp(time);
        QCoreApplication::postEvent(&target, event);
    }
}

// Handles everything queued so far, posted events and what they cause.
inline void Deliver() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace robustness
