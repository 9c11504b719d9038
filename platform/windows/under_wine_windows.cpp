/*
 * Looks up one export in the ntdll already loaded, taking no reference to release.
 */
#include "platform/windows/under_wine.h"

#include <windows.h>

namespace forms {

bool UnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace forms
