#pragma once
// What the probe reads about other processes' windows, all through the
// ordinary Win32 calls a screen reader or a test tool would use: the texts
// by WM_GETTEXT sent across (GetWindowText would give only a control's
// creation text), rectangles, states, the owning process.
#include <windows.h>

#include <string>
#include <vector>

namespace probe {

// Which top-level windows: every criterion that is set must hold.
struct WindowFilter {
  DWORD pid = 0;           // the Windows process id
  std::wstring exe;        // the process's file name, without folder, any case
  std::wstring className;  // exactly
  std::wstring title;      // exactly
  bool visibleOnly = false;
};

std::vector<HWND> TopLevelWindows(const WindowFilter& filter);
std::vector<HWND> Descendants(HWND window);  // children, grandchildren, ... in z-order

std::wstring TextOf(HWND window);
std::wstring ClassOf(HWND window);
DWORD ProcessOf(HWND window);
std::wstring ExeOf(DWORD pid);  // file name without folder; empty if unknown

// A child's rectangle in the client coordinates of a top-level window.
RECT RectIn(HWND child, HWND top);

}  // namespace probe
