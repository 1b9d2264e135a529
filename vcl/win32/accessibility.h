#pragma once
// The names screen readers announce: set on a window's client object
// through the accessibility property service (oleacc), which every
// reader that asks the window's accessible object hears.
#include <windows.h>

#include <string>

namespace vcl::win32 {

// COM for the calling thread; pairs with EndAccessibility.
void StartAccessibility();
void EndAccessibility();

// Sets (or, for an empty name, removes) the accessible name of `hwnd`.
// False when the service is missing or refuses.
bool SetAccessibleName(HWND hwnd, const std::string& name);

}  // namespace vcl::win32
