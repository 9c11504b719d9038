/*
 * Turns a left press and release on a text label into clicked(), and paints an optional border
 * over the text. A release clicks only while m_pressed is still set, so CancelPress() in between
 * stops it.
 */
#include "forms/design_label.h"

#include <QMouseEvent>
#include <QPainter>

namespace forms {

DesignLabel::DesignLabel(QWidget* parent) : QLabel(parent) {
    // Texts are shown as they are, never read as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setMargin(0);
    setIndent(0);
    setFocusPolicy(Qt::NoFocus);
}

void DesignLabel::SetBorder(bool border) {
    m_border = border;
    const int inset = border ? 1 : 0;
    // Keeps the text off the border's one-pixel line.
    setContentsMargins(inset, inset, inset, inset);
    update();
}

void DesignLabel::Click() {
    emit clicked();
}

void DesignLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void DesignLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        event->accept();
        // Qt sends the release to the label that took the press even when the pointer has left it;
        // that ends the press without a click.
        if (rect().contains(event->position().toPoint())) {
            Click();
        }
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void DesignLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (m_border) {
        QPainter painter(this);
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace forms
