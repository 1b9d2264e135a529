#pragma once
// The native top-level window behind a TForm: an overlapped window with a
// sizeable frame owned by the application window, or a dialog owned by the
// window it belongs to; its client area scrolls when it is smaller than the
// extent of its controls.
#include <windows.h>

#include <memory>

#include "vcl/driver/platform.h"

namespace vcl::win32 {

class ApplicationWindow;

// Registers the window class with the program's icons; once, before the first window.
void RegisterFormClass(HICON bigIcon, HICON smallIcon);

std::unique_ptr<driver::WindowPeer> CreateWindowPeer(driver::WindowEvents& events,
                                                     const driver::WindowOptions& options,
                                                     ApplicationWindow& application);

// The window handle of a peer made by CreateWindowPeer (for the owner of a
// dialog, and for tests and tools that look at the native side); null for
// any other peer.
HWND NativeHandle(const driver::WindowPeer& peer);

// The monitor a peer made by CreateWindowPeer is on, and the density it is
// shown at; before its native window is made, where it is to go (the
// primary monitor when it has no place yet). Neither makes the window.
HMONITOR MonitorOf(const driver::WindowPeer& peer);
UINT DensityOf(const driver::WindowPeer& peer);
// Whether a peer made by CreateWindowPeer whose native window is not made
// yet goes on the primary monitor, whose free area is `primaryWorkArea`: it
// does when it has no place yet, or is to go inside that area (the monitors
// do not overlap). False once the window is made.
bool GoesOnPrimary(const driver::WindowPeer& peer, const RECT& primaryWorkArea);

}  // namespace vcl::win32
