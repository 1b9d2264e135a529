#pragma once
// What the platform's modal loops and its error box ask of the queue. (The
// program's modal windows and boxes are the core's: see
// WindowPeer::SetModalOver and SetUnderErrorBox.)
#include <windows.h>

namespace vcl::win32 {

// Whether the loop has been told to end: WM_QUIT waits in the queue (a
// modal loop that took it out has put it back).
bool QuitPending();

}  // namespace vcl::win32
