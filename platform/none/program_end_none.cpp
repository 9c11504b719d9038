#include <QCoreApplication>

#include "forms/forms_runtime.h"

// A desktop program ends when its event loop stops.

namespace forms {

void End() {
    QCoreApplication::exit(0);
}

}  // namespace forms
