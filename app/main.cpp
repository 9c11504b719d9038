#include <QApplication>

#include "app/desktop_identity.h"
#include "app/display_platform.h"
#include "app/utf8_locale.h"
#include "rules/game_state.h"
#include "screens/form1.h"
#include "screens/forms/forms_runtime.h"

int main(int argc, char* argv[]) {
    PreferUtf8CharacterSet();
    PreferX11Platform();
    DisplayCheck display(argc, argv);
    if (display.Unreachable()) {
        return 1;
    }
    QApplication app(argc, argv);
    display.Close();
    forms::PrepareApplication(app);
    ApplyDesktopIdentity();
    rules::Module1 state;
    // The prompt opens over the main window, which exists by the time it is asked.
    screens::Form1 form1(state, [&form1](const rules::Text& title, const rules::Text& text) {
        return forms::InputBox(title, text, &form1);
    });
    return forms::Run(app, form1);
}
