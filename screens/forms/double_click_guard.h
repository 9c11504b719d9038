#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class QWidget;

namespace forms {

// Drops the second press of a double click when it lands in another window
// than the first. The first click of a double click can show a page or hide
// one; the second would then choose an option on the page that just came up
// or open the cell that a hidden page uncovered, neither of which the player
// aimed at.
class DoubleClickGuard : public QObject {
    Q_OBJECT

  public:
    explicit DoubleClickGuard(QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool IsSecondPressElsewhere(const QWidget& window, quint64 time, QPointF where) const;

    QPointer<QWidget> m_lastWindow;
    quint64 m_lastTime = 0;
    QPointF m_lastPlace;
    bool m_dropping = false;
};

}  // namespace forms
