/*
 * Makes a page window when it is first asked for and keeps it in an array indexed by page number
 * less FirstPage; a null entry means never shown.
 */
#include "screens/page_windows.h"

#include <utility>

#include "screens/page_form.h"

namespace screens {

PageWindows::PageWindows(QWidget& mainWindow, rules::Module1& state,
                         std::function<void()> questionConfirmed)
    : m_mainWindow(mainWindow), m_state(state), m_questionConfirmed(std::move(questionConfirmed)) {}

void PageWindows::ShowPage(int page) {
    forms::Form*& slot = m_pages.at(static_cast<std::size_t>(page - rules::FirstPage));
    if (slot == nullptr) {
        auto* created = new PageForm(page, m_state, &m_mainWindow);
        // The connection goes with the page, its context object; the lambda holds this, so this
        // object must outlive any confirmation.
        QObject::connect(
            created, &PageForm::QuestionConfirmed, created, [this] { m_questionConfirmed(); },
            Qt::DirectConnection);
        slot = created;
    }
    slot->Show();
}

void PageWindows::UnloadAll() {
    for (forms::Form* page : m_pages) {
        if (page != nullptr) {
            page->Unload();
        }
    }
}

forms::Form* PageWindows::Page(int page) const {
    return m_pages.at(static_cast<std::size_t>(page - rules::FirstPage));
}

}  // namespace screens
