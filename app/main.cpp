/*
 * Runs the game from start to exit status: platform preparation can end it with status 1 before
 * QApplication exists, and otherwise the result of forms::Run passes through platform::Finished.
 */
#include <QApplication>

#include "app/desktop_identity.h"
#include "forms/forms_runtime.h"
#include "platform/platform.h"
#include "rules/game_state.h"
#include "screens/form1.h"
#include "screens/place_window.h"

int main(int argc, char* argv[]) {
    if (!platform::PrepareStart(argc, argv)) {
        return 1;
    }
    QApplication app(argc, argv);
    platform::ApplicationStarted(app);
    forms::PrepareApplication(app);
    ApplyDesktopIdentity();
    screens::FitGameWindows();
    // Declared before form1, which receives it, so it is destroyed after the window.
    rules::Module1 state;
    // The prompt opens over the main window, which exists by the time it is asked.
    screens::Form1 form1(state, [&form1](const rules::Text& title, const rules::Text& text,
                                         forms::PromptAnswered answered) {
        forms::InputBox(title, text, &form1, std::move(answered));
    });
    return platform::Finished(forms::Run(app, form1));
}
