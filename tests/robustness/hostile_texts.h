#pragma once

#include <string>
#include <vector>

#include "rules/game_state.h"

namespace robustness {

struct HostileText {
    const char* label;
    rules::Text text;
};

// Texts a player could type, paste or produce with an input method that the
// game must keep exactly: lengths around the name prompt's 25-character
// hint and far beyond it, spaces, control characters, broken UTF-16,
// bidirectional and combining text, emoji and markup.
inline std::vector<HostileText> HostileTexts() {
    using rules::Text;
    return {
        {"empty", Text()},
        {"one character", Text(u"Я")},
        {"25 characters", Text(25, u'ж')},
        {"26 characters", Text(26, u'ж')},
        {"10 000 characters", Text(10'000, u'щ')},
        {"1 000 000 characters", Text(1'000'000, u'W')},
        {"1 000 000 words",
         [] {
             Text t;
             for (int i = 0; i < 200'000; ++i)
                 t += u"имя ";
             return t;
         }()},
        {"leading spaces", Text(u"   Иван")},
        {"trailing spaces", Text(u"Иван   ")},
        {"only spaces", Text(u"     ")},
        {"control characters", Text(u"\t\r\n\x1b\x7f\x85\x08")},
        {"embedded NUL", Text(u"Ив\0ан", 5)},
        {"only NUL", Text(1, u'\0')},
        {"lone high surrogate", Text(u"\xD800")},
        {"lone low surrogate", Text(u"\xDC00ю")},
        {"reversed surrogate pair", Text(u"\xDE00\xD83D")},
        {"right to left", Text(u"\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627")},
        {"bidi override", Text(u"\u202Eьтсонзар\u202C")},
        {"combining marks", Text(u"е\u0301\u0302\u0303\u0304\u0305\u0306\u0307\u0308")},
        {"many combining marks", Text(u"а") + Text(5'000, u'\u0336')},
        {"emoji",
         Text(u"\U0001F600\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F1F7\U0001F1FA")},
        {"zero-width and BOM", Text(u"\u200B\uFEFF\u200D\u2060")},
        {"markup", Text(u"<b>Иван</b><img src=\"/nonexistent.png\"><h1>&amp;</h1>")},
        {"format directives", Text(u"%1 %s %n %d {} \\n")},
    };
}

}  // namespace robustness
