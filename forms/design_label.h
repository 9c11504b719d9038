#pragma once

#include <QLabel>

namespace forms {

// A label of a window design: text at the top of its box, wrapped at word
// boundaries and cut off where it does not fit; optionally a thin black
// border. Emits clicked() when the left button is released over it.
class DesignLabel : public QLabel {
    Q_OBJECT

  public:
    explicit DesignLabel(QWidget* parent);

    void SetBorder(bool border);
    bool HasBorder() const { return m_border; }
    // Whether the design has the player click the label; assistive
    // technologies then meet it as a button they can press.
    void SetTakesClicks(bool takesClicks) { m_takesClicks = takesClicks; }
    bool TakesClicks() const { return m_takesClicks; }
    // A click on the label, however it comes: emits clicked().
    void Click();
    // Forgets a press, so that no later release makes it a click.
    void CancelPress() { m_pressed = false; }

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool m_border = false;
    bool m_takesClicks = false;
    bool m_pressed = false;
};

}  // namespace forms
