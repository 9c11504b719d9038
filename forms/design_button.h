#pragma once

#include <QPushButton>

namespace forms {

// A push button in the graphical style: its face is painted flat in the
// palette's button colour, framed by a raised bevel that sinks while the
// button is held down, so the design's face colour shows as it is.
class DesignButton : public QPushButton {
    Q_OBJECT

  public:
    DesignButton(const QString& text, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace forms
