#pragma once

#include <functional>
#include <optional>
#include <string>

class QApplication;
class QWidget;

namespace forms {

class Form;

// Application-wide set-up: Qt's own strings in Russian, the widget style,
// what assistive technologies meet of the design controls.
void PrepareApplication(QApplication& app);

// The primary screen's available area (the screen less its panels) in
// twips: where it begins, and its size.
double ScreenLeft();
double ScreenTop();
double ScreenWidth();
double ScreenHeight();

// What a prompt's answer is handed to: the typed text after OK, nothing
// after Cancel or closing.
using PromptAnswered = std::function<void(std::optional<std::u16string> reply)>;

// The modal text prompt: title and text, an empty input field, OK and
// Cancel, one width with the text wrapped, centred over parent when there
// is one. Opens and returns at once; answered runs when the player answers.
void InputBox(const std::u16string& title, const std::u16string& text, QWidget* parent,
              PromptAnswered answered);

// Shows the startup window and runs the event loop until the program ends.
int Run(QApplication& app, Form& startup);

// Ends the program: the event loop that Run started stops once the running
// handler returns, and Run returns 0. On the web, where the loop never
// returns, the page is told that the game has ended (program_end_web.cpp).
void End();

}  // namespace forms
