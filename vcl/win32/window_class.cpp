/*
 * Registers a window class for the running program's module, building it only when a lookup finds
 * none by that name.
 */
#include "vcl/win32/window_class.h"

namespace vcl::win32 {

void RegisterWindowClassOnce(const wchar_t* name, WNDPROC procedure, UINT style, HICON bigIcon, HICON smallIcon,
                             WithCursor cursor) {
  const HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // A name already registered keeps its first procedure, style and icons; a later call's differing
  // arguments are ignored.
  if (::GetClassInfoExW(instance, name, &existing)) return;
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.style = style;
  cls.lpfnWndProc = procedure;
  cls.hInstance = instance;
  cls.hIcon = bigIcon;
  cls.hIconSm = smallIcon;
  cls.hCursor = cursor == WithCursor::Arrow ? ::LoadCursorW(nullptr, IDC_ARROW) : nullptr;
  cls.lpszClassName = name;
  ::RegisterClassExW(&cls);
}

}  // namespace vcl::win32
