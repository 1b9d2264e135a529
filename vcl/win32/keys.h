#pragma once
// The keys the core gives a meaning to, from a key message; and the key
// messages that a window under a modal one hands on.
#include <windows.h>

#include <optional>

#include "vcl/driver/platform.h"

namespace vcl::win32 {

// For WM_KEYDOWN and WM_SYSKEYDOWN; nothing for keys the core ignores.
std::optional<driver::KeyPress> ToKeyPress(UINT message, WPARAM wParam, LPARAM lParam);

// A key going down or up, or a character it gave.
bool IsKeyMessage(UINT message);

// Delivers a key message to `target` as if it had been typed there. While
// no window has the focus, Windows sends every key to the active window as
// a system key; one without Alt held is the plain key again here.
void DeliverKey(HWND target, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace vcl::win32
