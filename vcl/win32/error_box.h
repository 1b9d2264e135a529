#pragma once
// The system's message box for an error: the stop icon and one OK button.
// A word too wide for the box is cut into lines in the text the box shows
// (WithBreaksInLongWords); Ctrl+C copies the core's copy text, as Windows'
// box copies, under Wine too.
#include <windows.h>

#include <string>

#include "vcl/driver/platform.h"

namespace vcl::win32 {

// Modal over its owner (the core disables the program's other windows);
// returns when it is closed or the loop was told to end.
void ShowErrorBox(const driver::ErrorBoxContent& box);

}  // namespace vcl::win32
