#include "forms/input_gate.h"

#include <QAbstractButton>
#include <QEvent>
#include <QWidget>

#include "forms/design_label.h"
#include "forms/form.h"

namespace forms {

namespace {

bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
    }
}

// A release that is dropped still lets a pressed control up, without a
// click, so that it is not drawn held down or clicked by a later release.
void LetUp(QWidget& control) {
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        button->setDown(false);
    } else if (auto* label = qobject_cast<DesignLabel*>(&control)) {
        label->CancelPress();
    }
}

}  // namespace

bool AcceptsInput(const QWidget& control) {
    if (!control.isVisible() || !control.isEnabled()) {
        return false;
    }
    const auto* form = qobject_cast<const Form*>(control.window());
    return form == nullptr || form == Form::Front();
}

InputGate::InputGate(QObject* parent) : QObject(parent) {}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
    if (!IsInput(event->type()) || !watched->isWidgetType()) {
        return false;
    }
    auto& control = static_cast<QWidget&>(*watched);
    if (AcceptsInput(control)) {
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        LetUp(control);
    }
    event->accept();
    return true;
}

}  // namespace forms
