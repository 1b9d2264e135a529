#include "vcl/win32/error_box.h"

#include <algorithm>

#include "vcl/display_rules.h"
#include "vcl/win32/window.h"
#include "vcl/win32/text.h"

namespace vcl::win32 {
namespace {

// The widest word the box shows whole, and the widest piece of a longer
// one: a quarter of the work area of the owner's monitor, 250 pixels at
// 96 dpi at most (what the Qt backend's box keeps whole too), narrower than
// the text of any message box. Windows' box is never wider than its work
// area, and its text, a static control, cuts a word wider than that off at
// its edge; Wine's box grows to the width of the word instead, off the
// screen. Cut into lines no wider than this, it shows whole either way.
int WidestWholeWord(HWND owner, HDC dc) {
  HMONITOR monitor = ::MonitorFromWindow(owner != nullptr ? owner : ::GetActiveWindow(), MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  const int work = ::GetMonitorInfoW(monitor, &info) ? info.rcWork.right - info.rcWork.left : 1024;
  return std::min(work / 4, ::MulDiv(250, ::GetDeviceCaps(dc, LOGPIXELSX), 96));
}

// The text as the box shows it, measured in the font of the system's
// message boxes.
std::wstring ShownText(HWND owner, const std::string& text) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return Wide(text);
  HDC dc = ::GetDC(nullptr);
  HFONT font = ::CreateFontIndirectW(&metrics.lfMessageFont);
  HGDIOBJ previous = ::SelectObject(dc, font);
  // Line breaks rather than zero-width spaces: the box draws with GDI alone,
  // and a face without a glyph for U+200B (Wine's box: MS Sans Serif) shows
  // a box for each one.
  const std::string shown = WithBreaksInLongWords(text, WidestWholeWord(owner, dc), "\r\n", [dc](std::string_view piece) {
    const std::wstring wide = Wide(std::string(piece));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return static_cast<int>(size.cx);
  });
  ::SelectObject(dc, previous);
  ::DeleteObject(font);
  ::ReleaseDC(nullptr, dc);
  return Wide(shown);
}

// What Ctrl+C in the box copies: the core's text, with the line breaks
// of the Windows clipboard.
thread_local const std::wstring* theCopy = nullptr;
thread_local HHOOK theFilter = nullptr;

std::wstring WithCrLf(const std::string& text) {
  std::string crlf;
  for (const char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return Wide(crlf);
}

void PutOnClipboard(HWND owner, const std::wstring& text) {
  if (!::OpenClipboard(owner)) return;
  ::EmptyClipboard();
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* target = ::GlobalLock(memory)) {
      memcpy(target, text.c_str(), bytes);
      ::GlobalUnlock(memory);
      if (::SetClipboardData(CF_UNICODETEXT, memory) == nullptr) ::GlobalFree(memory);
    } else {
      ::GlobalFree(memory);
    }
  }
  ::CloseClipboard();
}

// Sees the keys in the box's own modal loop before the box does.
LRESULT CALLBACK CopyFilter(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  if (code == MSGF_DIALOGBOX && theCopy != nullptr && msg->message == WM_KEYDOWN &&
      (msg->wParam == 'C' || msg->wParam == VK_INSERT) && ::GetKeyState(VK_CONTROL) < 0 &&
      ::GetKeyState(VK_MENU) >= 0 && ::GetKeyState(VK_SHIFT) >= 0) {
    HWND box = ::GetAncestor(msg->hwnd, GA_ROOT);
    wchar_t className[8] = {};
    ::GetClassNameW(box, className, 8);
    if (::lstrcmpW(className, L"#32770") == 0) {
      PutOnClipboard(box, *theCopy);
      return TRUE;
    }
  }
  return ::CallNextHookEx(theFilter, code, wParam, lParam);
}

// While alive, Ctrl+C (and Ctrl+Insert) in the thread's message box copies
// `copy`.
class CopyScope {
 public:
  explicit CopyScope(const std::wstring& copy) : outer_(theCopy), outerFilter_(theFilter) {
    theCopy = &copy;
    theFilter = ::SetWindowsHookExW(WH_MSGFILTER, CopyFilter, nullptr, ::GetCurrentThreadId());
  }
  ~CopyScope() {
    if (theFilter != nullptr) ::UnhookWindowsHookEx(theFilter);
    theCopy = outer_;
    theFilter = outerFilter_;
  }
  CopyScope(const CopyScope&) = delete;
  CopyScope& operator=(const CopyScope&) = delete;

 private:
  const std::wstring* outer_;
  HHOOK outerFilter_;
};

}  // namespace

void ShowErrorBox(const driver::ErrorBoxContent& box) {
  const HWND owner = box.owner != nullptr ? NativeHandle(*box.owner) : nullptr;
  const std::wstring copy = WithCrLf(box.copyText);
  CopyScope copying(copy);
  // Without an owner the box still keeps every window of the program from input.
  const UINT style = MB_OK | MB_ICONERROR | (owner == nullptr ? MB_TASKMODAL : 0);
  ::MessageBoxW(owner, ShownText(owner, box.message).c_str(), Wide(box.caption).c_str(), style);
}

}  // namespace vcl::win32
