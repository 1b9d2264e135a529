#pragma once
// The system's message box for an error: the stop icon and one OK button.
// A word too wide for the box is cut into lines in the text the box shows
// (WithBreaksInLongWords); Ctrl+C copies what Windows' box copies, its
// caption, text and button, with the message as it is, under Wine too.
#include <windows.h>

#include <string>

namespace vcl::win32 {

// Modal; returns when it is closed or the loop was told to end.
void ShowErrorBox(HWND owner, const std::string& caption, const std::string& text);

}  // namespace vcl::win32
