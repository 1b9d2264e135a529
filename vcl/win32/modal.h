#pragma once
// What the system's error box needs around it: whom it belongs to, the
// program's other windows taking no input while it is open, and the
// activation and focus going back where they were once it is closed. (The
// program's own modal windows are the core's: see WindowPeer::SetModalOver.)
#include <windows.h>

#include <vector>

namespace vcl::win32 {

// The window a box belongs to: the program's active window, else `fallback`
// (the main window) when it is shown, else none.
HWND ModalOwner(HWND fallback);

// While alive, the thread's visible top-level windows other than `owner`
// (which the box disables itself) take no input. On the way out they are
// enabled again and the window that was active before gets the activation
// back (and with it, the control that had its focus).
class ModalScope {
 public:
  explicit ModalScope(HWND owner);
  ~ModalScope();
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  static BOOL CALLBACK DisableOne(HWND hwnd, LPARAM self);

  HWND owner_;
  HWND previousActive_;
  std::vector<HWND> disabled_;
};

// Whether the loop has been told to end: WM_QUIT waits in the queue (a
// modal loop that took it out has put it back).
bool QuitPending();

}  // namespace vcl::win32
