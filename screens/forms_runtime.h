#pragma once

#include "rules/game_state.h"

class QApplication;
class QWidget;

namespace screens {

class Form;

// Application-wide set-up: Qt's own strings in Russian, the widget style.
void PrepareApplication(QApplication& app);

// The primary screen's size in twips.
double ScreenWidth();
double ScreenHeight();

// The modal text prompt: title and text, an empty input field, OK and
// Cancel. Returns the typed text after OK, the empty text otherwise.
rules::Text InputBox(const rules::Text& title, const rules::Text& text, QWidget* parent = nullptr);

// Shows the startup window and runs the event loop until the program ends.
int Run(QApplication& app, Form& startup);

}  // namespace screens
