#include "screens/page_windows.h"

#include <QWindow>
#include <utility>

#include "screens/page_form.h"

namespace screens {

PageWindows::PageWindows(QWidget& mainWindow, rules::Module1& state,
                         std::function<void()> questionConfirmed)
    : m_mainWindow(mainWindow), m_state(state), m_questionConfirmed(std::move(questionConfirmed)) {}

PageWindows::~PageWindows() = default;

// A shown page covers the main window; tying it to the main window keeps the
// window system from raising the board above an open page.
void PageWindows::KeepAboveMainWindow(forms::Form& page) const {
    QWindow* main = m_mainWindow.windowHandle();
    if (main == nullptr) {
        return;
    }
    page.winId();
    page.windowHandle()->setTransientParent(main);
}

void PageWindows::ShowPage(int page) {
    std::unique_ptr<forms::Form>& slot =
        m_pages.at(static_cast<std::size_t>(page - rules::FirstPage));
    if (!slot) {
        auto created = std::make_unique<PageForm>(page, m_state);
        QObject::connect(
            created.get(), &PageForm::QuestionConfirmed, created.get(),
            [this] { m_questionConfirmed(); }, Qt::DirectConnection);
        slot = std::move(created);
        KeepAboveMainWindow(*slot);
    }
    slot->Show();
}

void PageWindows::UnloadAll() {
    for (const std::unique_ptr<forms::Form>& page : m_pages) {
        if (page) {
            page->Unload();
        }
    }
}

forms::Form* PageWindows::Page(int page) const {
    return m_pages.at(static_cast<std::size_t>(page - rules::FirstPage)).get();
}

}  // namespace screens
