#pragma once

#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

// The pictures in docs/ and the texts each of them shows. tools/make-pictures
// takes the pictures from the running game and records these texts beside
// them; a test compares the record with the game's current texts, so that a
// picture that no longer shows what the game shows is noticed.
namespace pictures {

struct Picture {
    std::string file;  // in docs/
    int page;          // the page window shown, 2 to 15; 0: the main window after admission
};

// Every picture, in the order tools/make-pictures takes them.
const std::vector<Picture>& Pictures();

// The name the player gives in the picture of the admitted main window.
extern const std::u16string_view PlayerName;

// The texts the picture shows, one "control<TAB>text" line for each shown
// control with a text, in the order the window builds them; line breaks
// inside a text are written as "\n".
QStringList TextsShown(const Picture& picture);

}  // namespace pictures
