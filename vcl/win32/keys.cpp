#include "vcl/win32/keys.h"

namespace vcl::win32 {

std::optional<driver::KeyPress> ToKeyPress(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) return std::nullopt;
  using driver::Key;
  driver::KeyPress press;
  switch (wParam) {
    case VK_TAB: press.key = Key::Tab; break;
    // The main Enter key and the keypad's (the same key code, with the
    // extended flag) mean the same.
    case VK_RETURN: press.key = Key::Enter; break;
    case VK_ESCAPE: press.key = Key::Escape; break;
    case VK_LEFT: press.key = Key::Left; break;
    case VK_UP: press.key = Key::Up; break;
    case VK_RIGHT: press.key = Key::Right; break;
    case VK_DOWN: press.key = Key::Down; break;
    default: return std::nullopt;
  }
  press.shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
  press.ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
  // A system key message is one with Alt held (bit 29, the context code).
  press.alt = (lParam & (1 << 29)) != 0 || (::GetKeyState(VK_MENU) & 0x8000) != 0;
  return press;
}

}  // namespace vcl::win32

namespace vcl::win32 {

bool IsKeyMessage(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_DEADCHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR: return true;
    default: return false;
  }
}

void DeliverKey(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool alt = (lParam & (1 << 29)) != 0;
  if (!alt) {
    switch (message) {
      case WM_SYSKEYDOWN: message = WM_KEYDOWN; break;
      case WM_SYSKEYUP: message = WM_KEYUP; break;
      case WM_SYSCHAR: message = WM_CHAR; break;
      case WM_SYSDEADCHAR: message = WM_DEADCHAR; break;
      default: break;
    }
  }
  ::SendMessageW(target, message, wParam, lParam);
}

}  // namespace vcl::win32
