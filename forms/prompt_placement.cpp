#include "forms/prompt_placement.h"

#include <QEvent>
#include <QWidget>
#include <cmath>

namespace forms {

namespace {

// What the window manager added around the last prompt; every prompt has
// the same flags, so the next one is framed alike.
QMargins& LastFrame() {
    static QMargins frame;
    return frame;
}

QMargins FrameOf(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

}  // namespace

PromptPlacement::PromptPlacement(QWidget& prompt, const QWidget& parent)
    : QObject(&prompt), m_prompt(prompt), m_parent(&parent), m_frame(LastFrame()) {
    Place();
    prompt.installEventFilter(this);
    // The window it belongs to moves when the screen changes.
    const_cast<QWidget&>(parent).installEventFilter(this);
}

void PromptPlacement::Place() {
    if (m_parent == nullptr) {
        return;
    }
    const QRect parent = m_parent->frameGeometry();
    const QSize outer = m_prompt.size().grownBy(m_frame);
    // A top-level widget's position is that of its frame. Halves are
    // rounded once, so the prompt is as near the centre as pixels allow.
    m_prompt.move(
        parent.x() + static_cast<int>(std::lround((parent.width() - outer.width()) / 2.0)),
        parent.y() + static_cast<int>(std::lround((parent.height() - outer.height()) / 2.0)));
}

bool PromptPlacement::eventFilter(QObject* watched, QEvent* event) {
    const bool followed = watched == &m_prompt || watched == m_parent;
    if (followed && (event->type() == QEvent::Resize ||
                     (watched == m_parent && event->type() == QEvent::Move))) {
        Place();
    }
    // The manager moves the prompt once it has framed it; by then Qt knows
    // the frame.
    if (watched == &m_prompt && event->type() == QEvent::Move && m_prompt.isVisible()) {
        const QMargins frame = FrameOf(m_prompt);
        if (!frame.isNull() && frame != m_frame) {
            m_frame = frame;
            LastFrame() = frame;
            Place();
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace forms
