#pragma once

#include <QInputDialog>
#include <functional>

namespace forms {

// The modal text prompt, answered without leaving the screen at once.
//
// A prompt that is answered stays shown, under the next one if its answer
// opens another, until that one has the activation; only then does it go.
// The focus so passes from prompt to prompt directly, never through a
// moment with no window of the program active: a screen reader that meets
// the new prompt's field before the old prompt's deactivation passes over
// the new prompt in silence. When its answer opens no other prompt, the
// prompt hands the focus to the window in front before it goes.
//
// The prompts that follow one another are children of the same window; the
// answered one still shown is found among them, so nothing else keeps
// count of them.
class HandedOverPrompt : public QInputDialog {
    Q_OBJECT

  public:
    explicit HandedOverPrompt(QWidget* parent);

    // Shows the prompt modal and returns at once. answered runs once, with
    // true after OK; the prompt then goes on its own, and is deleted once
    // the prompt after it has gone too.
    void Ask(std::function<void(bool accepted)> answered);

    void done(int result) override;

  protected:
    bool event(QEvent* event) override;

  private:
    // Answered and still on the screen, waiting for the next one.
    bool IsWaiting() const { return m_answered && !m_retired; }
    bool IsAsking() const { return !m_answered && isVisible(); }
    void Retire();
    // The prompts that follow one another with this one, itself included.
    QList<HandedOverPrompt*> Chain() const;

    std::function<void(bool)> m_answeredHandler;
    bool m_answered = false;
    bool m_retired = false;
};

}  // namespace forms
