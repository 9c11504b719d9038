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
// aimed at. A window that is gone by the second press (a prompt closed by
// the first click) counts as another window, and so does one that appeared
// in between (the next prompt): the second press was aimed at what lay
// there before.
class DoubleClickGuard : public QObject {
    Q_OBJECT

  public:
    explicit DoubleClickGuard(QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool IsSecondPressElsewhere(const QWidget& window, quint64 time, QPointF where) const;

    bool m_hasLast = false;
    QPointer<QWidget> m_lastWindow;
    quint64 m_lastTime = 0;
    QPointF m_lastPlace;
    bool m_dropping = false;
};

}  // namespace forms
