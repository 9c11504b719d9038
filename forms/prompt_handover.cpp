#include "forms/prompt_handover.h"

#include <QEvent>
#include <QLineEdit>
#include <algorithm>

#include "forms/focus_handoff.h"
#include "forms/form.h"

namespace forms {

HandedOverPrompt::HandedOverPrompt(QWidget* parent) : QInputDialog(parent) {}

QList<HandedOverPrompt*> HandedOverPrompt::Chain() const {
    if (parentWidget() == nullptr) {
        return {const_cast<HandedOverPrompt*>(this)};
    }
    return parentWidget()->findChildren<HandedOverPrompt*>(Qt::FindDirectChildrenOnly);
}

void HandedOverPrompt::Ask(std::function<void(bool accepted)> answered) {
    m_answeredHandler = std::move(answered);
    // QDialog::open() would make the prompt modal to its window alone; the
    // pages, windows of their own, take no input while it is up either.
    setWindowModality(Qt::ApplicationModal);
    setResult(QDialog::Rejected);
    show();
    // The field takes the keys. Qt 6.8 for WebAssembly activates a prompt
    // opened by a click before its controls are shown, and the focus goes
    // to its first button instead.
    if (auto* field = findChild<QLineEdit*>()) {
        field->setFocus();
    }
}

void HandedOverPrompt::done(int result) {
    // QDialog would hide the prompt here; it waits for the next one.
    if (m_answered) {
        return;
    }
    // A prompt answered before that never had to give way goes now at the
    // latest.
    for (HandedOverPrompt* earlier : Chain()) {
        if (earlier != this && earlier->IsWaiting()) {
            earlier->Retire();
        }
    }
    m_answered = true;
    setResult(result);
    emit finished(result);
    if (result == QDialog::Accepted) {
        emit accepted();
    } else {
        emit rejected();
    }
    // The answer may open the next prompt, which then takes over.
    if (m_answeredHandler) {
        const auto handler = std::move(m_answeredHandler);
        handler(result == QDialog::Accepted);
    }
    const QList<HandedOverPrompt*> chain = Chain();
    const bool followed = std::any_of(chain.begin(), chain.end(),
                                      [](const HandedOverPrompt* p) { return p->IsAsking(); });
    if (!followed && !m_retired) {
        if (Form* front = Form::Front()) {
            HandFocusOver(*this, *front);
        }
        Retire();
        Form::ActivateFront();
    }
}

bool HandedOverPrompt::event(QEvent* event) {
    // The new prompt has the activation: the one before may go.
    if (event->type() == QEvent::WindowActivate && !m_answered) {
        for (HandedOverPrompt* earlier : Chain()) {
            if (earlier != this && earlier->IsWaiting()) {
                earlier->Retire();
            }
        }
    }
    return QInputDialog::event(event);
}

void HandedOverPrompt::Retire() {
    m_retired = true;
    hide();
    // A screen reader may still be busy with the prompt's last events when
    // the next one comes up, and fails on the new one if this one is gone by
    // then: it is deleted when the next one goes. One of no window has no
    // next one.
    for (HandedOverPrompt* earlier : Chain()) {
        if (earlier != this && earlier->m_retired) {
            earlier->deleteLater();
        }
    }
    if (parentWidget() == nullptr) {
        deleteLater();
    }
}

}  // namespace forms
