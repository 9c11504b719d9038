#include "platform/x11/utf8_locale.h"

#include <langinfo.h>

#include <QByteArray>
#include <QtGlobal>
#include <clocale>
#include <string>

namespace {

bool IsUtf8(const char* codeset) {
    const QByteArray name(codeset);
    return name.compare("UTF-8", Qt::CaseInsensitive) == 0 ||
           name.compare("utf8", Qt::CaseInsensitive) == 0;
}

// The locale's name without its character set and variant, with UTF-8.
std::string WithUtf8(std::string name) {
    name = name.substr(0, name.find_first_of(".@"));
    return name + ".UTF-8";
}

}  // namespace

void PreferUtf8CharacterSet() {
    std::setlocale(LC_ALL, "");
    if (IsUtf8(nl_langinfo(CODESET))) {
        return;
    }
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    std::string chosen;
    for (const std::string& candidate :
         {WithUtf8(current == nullptr ? "C" : current), std::string("C.UTF-8")}) {
        if (std::setlocale(LC_CTYPE, candidate.c_str()) != nullptr) {
            chosen = candidate;
            break;
        }
    }
    if (chosen.empty()) {
        // No UTF-8 locale at all: Qt then says that it found none.
        return;
    }
    // Qt applies the environment's locale again: LC_ALL, when set, wins over
    // LC_CTYPE there.
    qputenv(qEnvironmentVariableIsEmpty("LC_ALL") ? "LC_CTYPE" : "LC_ALL",
            QByteArray::fromStdString(chosen));
}
