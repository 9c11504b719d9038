/*
 * Keeps only the latest text and announces it by hiding and showing a tiny child widget, at once
 * or after the window's next activation.
 */
#include "forms/announcer.h"

#include <QEvent>
#include <QTimer>

namespace forms {

Announcer::Announcer(QWidget& window) : QWidget(&window) {
    setObjectName(QStringLiteral("Announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    hide();
    // eventFilter compares the watched object with window(), so the widget passed in has to be a
    // top-level window.
    window.installEventFilter(this);
}

Announcer& Announcer::Of(QWidget& window) {
    if (auto* announcer = window.findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *announcer;
    }
    return *new Announcer(window);
}

void Announcer::Say(const QString& text) {
    m_text = text;
    if (window()->isActiveWindow()) {
        Raise();
    } else {
        m_waiting = true;
    }
}

void Announcer::Raise() {
    m_waiting = false;
    // Each showing is news: a text said again is shown again.
    hide();
    show();
}

bool Announcer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::WindowActivate && m_waiting) {
        // After the activation itself, which a screen reader presents first.
        QTimer::singleShot(0, this, [this] {
            // Either may have changed since the timer was set: another Say may have raised the
            // text already, or the window lost activation, and then the text keeps waiting.
            if (m_waiting && window()->isActiveWindow()) {
                Raise();
            }
        });
    }
    return QWidget::eventFilter(watched, event);
}

void Announcer::paintEvent(QPaintEvent* event) {
    static_cast<void>(event);
}

}  // namespace forms
