#include "vcl/win32/dpi.h"

namespace vcl::win32 {

namespace {
template <class F>
F UserFunction(const char* name) {
  static HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  return user32 != nullptr ? reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(user32, name))) : nullptr;
}
}  // namespace

void BecomeDpiAware() {
  using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  if (auto set = UserFunction<SetContext>("SetProcessDpiAwarenessContext")) {
    // Refused when the manifest has set the awareness already: nothing to do
    // then. A system before version 1703 knows only the first per-monitor kind.
    if (!set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
    return;
  }
  using SetAware = BOOL(WINAPI*)();
  if (auto set = UserFunction<SetAware>("SetProcessDPIAware")) set();
}

UINT SystemDpi() {
  using GetForSystem = UINT(WINAPI*)();
  static const auto forSystem = UserFunction<GetForSystem>("GetDpiForSystem");
  if (forSystem != nullptr) {
    if (const UINT dpi = forSystem(); dpi != 0) return dpi;
  }
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

UINT DpiOf(HWND hwnd) {
  using GetForWindow = UINT(WINAPI*)(HWND);
  static const auto forWindow = UserFunction<GetForWindow>("GetDpiForWindow");
  if (hwnd != nullptr && forWindow != nullptr) {
    if (const UINT dpi = forWindow(hwnd); dpi != 0) return dpi;
  }
  return SystemDpi();
}

void AdjustFrame(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
  using ForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto forDpi = UserFunction<ForDpi>("AdjustWindowRectExForDpi");
  if (forDpi != nullptr && forDpi(&rect, style, FALSE, exStyle, dpi)) return;
  // Without it, the system's metrics, which are those of its density.
  ::AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

}  // namespace vcl::win32
