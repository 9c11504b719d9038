#pragma once

namespace forms {

// Whether the Windows build runs under Wine, which runs Windows programs on
// other systems and maps their windows to X windows of its own. Wine has an
// entry in ntdll that Windows lacks (under_wine_windows.cpp; built for
// Windows alone).
bool UnderWine();

}  // namespace forms
