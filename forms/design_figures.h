#pragma once

#include <QColor>
#include <QWidget>

namespace forms {

// A rectangle of a window design, filled and outlined. Figures are drawn
// only; clicks go through them to whatever lies beneath.
class DesignShape : public QWidget {
    Q_OBJECT

  public:
    DesignShape(QWidget* parent, const QColor& fill, const QColor& outline);

    QColor Fill() const { return m_fill; }
    QColor Outline() const { return m_outline; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor m_fill;
    QColor m_outline;
};

// A thin solid line between two points given in the parent's pixels. The
// widget covers the line's bounding box.
class DesignLine : public QWidget {
    Q_OBJECT

  public:
    DesignLine(QWidget* parent, QPoint from, QPoint to, const QColor& colour);

    // Moves the ends, and the widget with them.
    void SetEnds(QPoint from, QPoint to);

    QPoint From() const { return m_from; }
    QPoint To() const { return m_to; }
    QColor Colour() const { return m_colour; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPoint m_from;
    QPoint m_to;
    QColor m_colour;
};

}  // namespace forms
