#pragma once
// The window classes of the platform layer's own top-level windows.
#include <windows.h>

namespace vcl::win32 {

enum class WithCursor { Arrow, No };

// Registers `name` once per process, with the program's icons (the task bar
// and the title bar take a window's icons from its class) and, unless told
// otherwise, the arrow.
void RegisterWindowClassOnce(const wchar_t* name, WNDPROC procedure, UINT style, HICON bigIcon, HICON smallIcon,
                             WithCursor cursor = WithCursor::Arrow);

}  // namespace vcl::win32
