#include "forms/double_click_guard.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace forms {

namespace {

// How far apart, in pixels, two presses may lie and still make a double
// click; the usual setting of desktops.
constexpr double DoubleClickDistance = 5;

}  // namespace

DoubleClickGuard::DoubleClickGuard(QObject* parent) : QObject(parent) {}

bool DoubleClickGuard::IsSecondPressElsewhere(const QWidget& window, quint64 time,
                                              QPointF where) const {
    // The pointer is cleared when the first window is destroyed; a new window
    // at the same address then never passes for it.
    if (!m_hasLast || m_lastWindow == &window || time < m_lastTime) {
        return false;
    }
    const auto interval =
        static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    const QPointF moved = where - m_lastPlace;
    return time - m_lastTime <= interval &&
           std::max(std::abs(moved.x()), std::abs(moved.y())) <= DoubleClickDistance;
}

bool DoubleClickGuard::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        return false;
    }
    const auto& mouse = static_cast<const QMouseEvent&>(*event);
    if (type == QEvent::MouseButtonRelease) {
        // The release that ends a dropped press is dropped with it.
        const bool drop = m_dropping;
        m_dropping = false;
        return drop;
    }
    // A press with no other button held means the dropped press is over,
    // even when its release never came here (the input gate may drop it
    // first): the player's next click is their own.
    if (type == QEvent::MouseButtonPress && mouse.buttons() == mouse.button()) {
        m_dropping = false;
    }
    if (m_dropping) {
        return true;
    }
    QWidget* window = widget->window();
    if (IsSecondPressElsewhere(*window, mouse.timestamp(), mouse.globalPosition())) {
        m_dropping = true;
        m_hasLast = false;
        return true;
    }
    m_hasLast = true;
    m_lastWindow = window;
    m_lastTime = mouse.timestamp();
    m_lastPlace = mouse.globalPosition();
    return false;
}

}  // namespace forms
