#pragma once
// The system's message box for an error: the stop icon and one OK button.
// (It copies its caption, text and button to the clipboard on Ctrl+C by itself.)
#include <windows.h>

#include <string>

namespace vcl::win32 {

// Modal; returns when it is closed or the loop was told to end.
void ShowErrorBox(HWND owner, const std::string& caption, const std::string& text);

}  // namespace vcl::win32
