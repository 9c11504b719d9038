#include "screens/forms/prompt_handover.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "screens/forms/focus_handoff.h"
#include "screens/forms/form.h"

namespace forms {

namespace {

// The prompt last answered that is still on the screen.
QPointer<HandedOverPrompt>& Answered() {
    static QPointer<HandedOverPrompt> answered;
    return answered;
}

// The prompt being asked now, if any.
QPointer<HandedOverPrompt>& Asking() {
    static QPointer<HandedOverPrompt> asking;
    return asking;
}

// The prompt that went last, kept until the next one goes.
QPointer<HandedOverPrompt>& Retired() {
    static QPointer<HandedOverPrompt> retired;
    return retired;
}

// A prompt without a parent window would outlive the application, and the
// fonts it holds with it.
void DeleteKeptPrompts() {
    delete Answered().data();
    delete Retired().data();
}

}  // namespace

HandedOverPrompt::HandedOverPrompt(QWidget* parent) : QInputDialog(parent) {
    static const bool cleanedUp = (qAddPostRoutine(&DeleteKeptPrompts), true);
    static_cast<void>(cleanedUp);
}

int HandedOverPrompt::Ask() {
    Asking() = this;
    setWindowModality(Qt::ApplicationModal);
    setResult(QDialog::Rejected);
    QEventLoop loop;
    connect(this, &HandedOverPrompt::finished, &loop, &QEventLoop::quit);
    show();
    // The field takes the keys. Qt 6.8 for WebAssembly activates a prompt
    // opened by a click before its controls are shown, and the focus goes
    // to its first button instead.
    if (auto* field = findChild<QLineEdit*>()) {
        field->setFocus();
    }
    loop.exec(QEventLoop::DialogExec);
    Asking() = nullptr;
    // A prompt asked before that never had to give way goes now at the
    // latest.
    if (Answered() != nullptr && Answered() != this) {
        Answered()->Retire();
    }
    Answered() = this;
    // Once the handler is done asking; a prompt asked meanwhile sees to it.
    QTimer::singleShot(0, qApp, &HandedOverPrompt::RetireAnswered);
    return result();
}

void HandedOverPrompt::done(int result) {
    // QDialog would hide the prompt here; it waits for the next one.
    if (m_answered) {
        return;
    }
    m_answered = true;
    setResult(result);
    emit finished(result);
}

bool HandedOverPrompt::event(QEvent* event) {
    // The new prompt has the activation: the one before may go.
    if (event->type() == QEvent::WindowActivate && Answered() != nullptr && Answered() != this) {
        Answered()->Retire();
        Answered() = nullptr;
    }
    return QInputDialog::event(event);
}

void HandedOverPrompt::RetireAnswered() {
    HandedOverPrompt* answered = Answered();
    if (answered == nullptr || Asking() != nullptr) {
        return;
    }
    Answered() = nullptr;
    if (Form* front = Form::Front()) {
        HandFocusOver(*answered, *front);
    }
    answered->Retire();
    Form::ActivateFront();
}

void HandedOverPrompt::Retire() {
    hide();
    // A screen reader may still be busy with the prompt's last events when
    // the next one comes up, and fails on the new one if this one is gone by
    // then: it is deleted when the next one leaves.
    if (Retired() != nullptr && Retired() != this) {
        Retired()->deleteLater();
    }
    Retired() = this;
}

}  // namespace forms
