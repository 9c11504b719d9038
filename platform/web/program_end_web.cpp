#include <emscripten/val.h>

#include <QCoreApplication>
#include <string>

#include "forms/forms_runtime.h"

// In a browser the program's event loop belongs to the page and never
// returns, and the page stays after the game; so the page is told, through
// the function quorvaneEnded it may hand the module, and shows an ending of
// its own in place of the windows, which are closed by now.

namespace forms {

void End() {
    QCoreApplication::exit(0);
    const emscripten::val ended = emscripten::val::module_property("quorvaneEnded");
    if (ended.typeOf().as<std::string>() == "function") {
        ended();
    }
}

}  // namespace forms
