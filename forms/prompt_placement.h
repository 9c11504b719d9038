#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>

class QWidget;

namespace forms {

// Keeps a prompt's whole frame, title bar included, centred over the window
// it belongs to. The window manager's frame is known only once it has
// framed the prompt: the prompt is placed with the frame the last prompt
// had, and placed again if its own turns out different.
class PromptPlacement : public QObject {
    Q_OBJECT

  public:
    // Places prompt over parent now and follows its framing, its size and
    // the parent's moves; prompt owns it.
    PromptPlacement(QWidget& prompt, const QWidget& parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Place();

    QWidget& m_prompt;
    QPointer<const QWidget> m_parent;
    QMargins m_frame;
};

}  // namespace forms
