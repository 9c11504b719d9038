#pragma once

#include <QObject>

class QWidget;

namespace forms {

// Whether a control may act on input now: it is visible and enabled, and
// its window, when it is a form, is the form in front. A form shown later
// covers the ones shown before it, so only the last one shown that is still
// visible takes input.
bool AcceptsInput(const QWidget& control);

// Holds every mouse and key event to AcceptsInput at the moment it is
// handled. The window system may deliver input it queued while the program
// was busy after the state it was aimed at has changed: a click on the OK
// button of a page that an earlier click already hid, or on a board cell
// that a page has come to cover since. Such input is dropped here, once for
// every control, rather than in each handler.
class InputGate : public QObject {
    Q_OBJECT

  public:
    explicit InputGate(QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace forms
