#pragma once
// The system's message box for an error: the stop icon and one OK button.
// It shows the text as the core laid it out by its measures; Ctrl+C copies
// the core's copy text, as Windows' box copies, under Wine too.
#include <windows.h>

#include <memory>
#include <string>

#include "vcl/driver/platform.h"

namespace vcl::win32 {

// What the core lays the box's text out by.
std::unique_ptr<driver::ErrorBoxMeasures> MeasureErrorBox(const driver::ErrorBoxContent& box);

// Modal over its owner (the core disables the program's other windows);
// returns when it is closed or the loop was told to end.
void ShowErrorBox(const driver::ErrorBoxContent& box);

}  // namespace vcl::win32
