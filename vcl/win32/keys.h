#pragma once
// The keys the core gives a meaning to, from a key message.
#include <windows.h>

#include <optional>

#include "vcl/driver/platform.h"

namespace vcl::win32 {

// For WM_KEYDOWN and WM_SYSKEYDOWN; nothing for keys the core ignores.
std::optional<driver::KeyPress> ToKeyPress(UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace vcl::win32
