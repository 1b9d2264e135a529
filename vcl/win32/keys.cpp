#include "vcl/win32/keys.h"

namespace vcl::win32 {

std::optional<driver::KeyPress> ToKeyPress(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) return std::nullopt;
  using driver::Key;
  driver::KeyPress press;
  const bool extended = (lParam & (1 << 24)) != 0;
  switch (wParam) {
    case VK_TAB: press.key = Key::Tab; break;
    // The keypad's Enter is the main Enter key with the extended flag.
    case VK_RETURN: press.key = extended ? Key::Enter : Key::Return; break;
    case VK_ESCAPE: press.key = Key::Escape; break;
    case VK_SPACE: press.key = Key::Space; break;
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
