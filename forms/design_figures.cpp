/*
 * Draws a design's rectangles and lines as child widgets that let the mouse through, from stored
 * colours and points.
 */
#include "forms/design_figures.h"

#include <QPainter>
#include <algorithm>

namespace forms {

namespace {
void MakeFigure(QWidget& figure) {
    figure.setAttribute(Qt::WA_TransparentForMouseEvents);
    figure.setFocusPolicy(Qt::NoFocus);
}
}  // namespace

DesignShape::DesignShape(QWidget* parent, const QColor& fill, const QColor& outline)
    : QWidget(parent), m_fill(fill), m_outline(outline) {
    MakeFigure(*this);
}

void DesignShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(m_outline, 0));
    painter.setBrush(m_fill);
    // The pen adds a pixel: a width of 10 is passed as 9 and paints columns 0 to 9.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

DesignLine::DesignLine(QWidget* parent, QPoint from, QPoint to, const QColor& colour)
    : QWidget(parent), m_colour(colour) {
    MakeFigure(*this);
    SetEnds(from, to);
}

void DesignLine::SetEnds(QPoint from, QPoint to) {
    m_from = from;
    m_to = to;
    const QPoint topLeft(std::min(from.x(), to.x()), std::min(from.y(), to.y()));
    const QPoint bottomRight(std::max(from.x(), to.x()), std::max(from.y(), to.y()));
    // Both corners are included: ends (2,5) and (8,5) give 7 by 1 pixels, so a level line keeps a
    // row.
    setGeometry(QRect(topLeft, bottomRight));
    // The other diagonal of the same box leaves the geometry unchanged, so setGeometry alone would
    // not repaint.
    update();
}

void DesignLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(m_colour, 0));
    painter.drawLine(m_from - pos(), m_to - pos());
}

}  // namespace forms
