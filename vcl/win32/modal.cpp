#include "vcl/win32/modal.h"

namespace vcl::win32 {

HWND ModalOwner(HWND fallback) {
  const HWND active = ::GetActiveWindow();  // this thread's only
  if (active != nullptr && ::IsWindowVisible(active)) {
    RECT rc{};
    ::GetWindowRect(active, &rc);
    // The application window has no size; a box over it belongs to the main window.
    if (rc.right > rc.left && rc.bottom > rc.top) return active;
  }
  if (fallback != nullptr && ::IsWindow(fallback) && ::IsWindowVisible(fallback)) return fallback;
  return nullptr;
}

ModalScope::ModalScope(HWND owner) : owner_(owner), previousActive_(::GetActiveWindow()) {
  ::EnumThreadWindows(::GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(this));
}

BOOL CALLBACK ModalScope::DisableOne(HWND hwnd, LPARAM self) {
  auto* scope = reinterpret_cast<ModalScope*>(self);
  if (hwnd != scope->owner_ && ::IsWindowVisible(hwnd) && ::IsWindowEnabled(hwnd)) {
    ::EnableWindow(hwnd, FALSE);
    scope->disabled_.push_back(hwnd);
  }
  return TRUE;
}

ModalScope::~ModalScope() {
  for (HWND hwnd : disabled_)
    if (::IsWindow(hwnd)) ::EnableWindow(hwnd, TRUE);
  if (previousActive_ != nullptr && ::IsWindow(previousActive_) && ::IsWindowVisible(previousActive_) &&
      ::GetActiveWindow() != previousActive_)
    ::SetActiveWindow(previousActive_);
}

bool QuitPending() {
  MSG msg;
  return ::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

}  // namespace vcl::win32
