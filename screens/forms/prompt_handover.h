#pragma once

#include <QInputDialog>

namespace forms {

// The modal text prompt, answered without leaving the screen at once.
//
// A prompt that is answered stays shown, under the next one if the handler
// asks again, until that one has the activation; only then does it go. The
// focus so passes from prompt to prompt directly, never through a moment
// with no window of the program active: a screen reader that meets the new
// prompt's field before the old prompt's deactivation passes over the new
// prompt in silence. Once the handler is done asking, the last prompt hands
// the focus to the window in front before it goes.
class HandedOverPrompt : public QInputDialog {
    Q_OBJECT

  public:
    explicit HandedOverPrompt(QWidget* parent);

    // Shows the prompt modal and waits until it is answered; returns
    // QDialog::Accepted after OK. The prompt is then left to go on its own,
    // and is deleted once the prompt after it has gone too.
    int Ask();

    void done(int result) override;

  protected:
    bool event(QEvent* event) override;

  private:
    void Retire();
    static void RetireAnswered();

    bool m_answered = false;
};

}  // namespace forms
