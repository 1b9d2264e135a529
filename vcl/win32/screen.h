#pragma once
// The primary screen's free area (without the task bar), in screen pixels.
#include <windows.h>

namespace vcl::win32 {

// The system remembers it once asked, whereas under Wine each question
// about a monitor or the screen's size checks the display settings with its
// server anew. The whole screen where the system has no such area.
RECT PrimaryWorkArea();

}  // namespace vcl::win32
