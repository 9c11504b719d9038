/*
 * Wires one page window of three questions to the game state. The constructor builds the controls
 * from the page's design, then finds them again by the names PageSlotNames gives for the same
 * page, so both must agree. A checked option passes its slot and position on to the state as a
 * question number and choice; an OK click confirms that question, tells listeners, locks its
 * controls and hides the window.
 */
#include "screens/page_form.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QLabel>
#include <QPalette>

#include "rules/question_bank.h"
#include "screens/page_design.h"
#include "screens/place_window.h"

namespace screens {

namespace {

// A closed question keeps its text as it was, the raised "2" included: only
// its options and caption take on the disabled look.
void KeepTextLook(QWidget& frame) {
    for (QLabel* label : frame.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        QPalette palette = label->palette();
        // Disabling the frame disables its labels too, so the disabled text colour is made equal
        // to the active one.
        palette.setColor(QPalette::Disabled, QPalette::WindowText,
                         palette.color(QPalette::Active, QPalette::WindowText));
        label->setPalette(palette);
    }
}

}  // namespace

PageForm::PageForm(int page, rules::Module1& state, QWidget* owner)
    : forms::Form(BuildPageDesign(page), owner), m_page(page), m_state(state) {
    const std::array<SlotNames, 3>& names = PageSlotNames(page);
    for (int slot = 0; slot < 3; ++slot) {
        const SlotNames& slotNames = names[static_cast<std::size_t>(slot)];
        KeepTextLook(*Control(slotNames.frame));
        for (int position = 1; position <= 4; ++position) {
            auto* option = ControlAs<QAbstractButton>(
                slotNames.options[static_cast<std::size_t>(position - 1)]);
            // Every way of selecting an option (mouse, Space, arrow keys)
            // ends in it becoming checked, so that is what records the choice.
            connect(option, &QAbstractButton::toggled, this, [this, slot, position](bool checked) {
                // The option that loses the selection toggles as well, with false, and must not be
                // recorded.
                if (checked) {
                    Option_Click(slot, position);
                }
            });
        }
        auto* button = ControlAs<QAbstractButton>(slotNames.okButton);
        connect(button, &QAbstractButton::clicked, this, [this, slot] { Command_Click(slot); });
    }
}

int PageForm::QuestionOfSlot(int slot) const {
    // Slots count from 0: slot 2 is question 3 on page 2 and question 39 on page 14.
    return rules::QuestionOf(m_page, static_cast<rules::Slot>(slot));
}

void PageForm::Form_Load() {
    PlaceWindow(*this);
}

void PageForm::Option_Click(int slot, int position) {
    m_state.ChooseOption(QuestionOfSlot(slot), position);
}

void PageForm::Command_Click(int slot) {
    const int question = QuestionOfSlot(slot);
    const SlotNames& names = PageSlotNames(m_page)[static_cast<std::size_t>(slot)];
    // Confirmed before the signal, so that directly connected slots already find the answer in the
    // state.
    m_state.ConfirmQuestion(question);
    emit QuestionConfirmed();
    Control(names.frame)->setEnabled(false);
    Hide();
    // The OK button stands outside the frame, so disabling the frame does not reach it.
    Control(names.okButton)->setEnabled(false);
}

void PageForm::closeEvent(QCloseEvent* event) {
    if (IsUnloading()) {
        forms::Form::closeEvent(event);
    } else {
        // An ignored close event leaves the window open; only unloading may close it.
        event->ignore();
    }
}

}  // namespace screens
