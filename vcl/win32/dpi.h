#pragma once
// Pixels per inch. The stored layout is designed at 96; the process is
// per-monitor aware, so every window scales by the density of the monitor
// it is on. The newer calls are looked up at run time, so that a system
// (or Wine) without them still runs the program, at the system density.
#include <windows.h>

namespace vcl::win32 {

inline constexpr UINT kDesignDpi = 96;

// Asks for per-monitor awareness (v2) where the manifest did not already.
void BecomeDpiAware();

// The density a window is shown at; the system's for a null window.
UINT DpiOf(HWND hwnd);
UINT SystemDpi();

// What a frame of `style` and `exStyle` adds around a client area at
// `dpi`, in screen pixels: `rect` (the client area) grows by it.
void AdjustFrame(RECT& rect, DWORD style, DWORD exStyle, UINT dpi);

// Design pixels to the screen and back, rounded to the nearest pixel.
inline int Scale(int design, UINT dpi) { return ::MulDiv(design, static_cast<int>(dpi), kDesignDpi); }
inline int Unscale(int screen, UINT dpi) { return ::MulDiv(screen, kDesignDpi, static_cast<int>(dpi)); }

}  // namespace vcl::win32
