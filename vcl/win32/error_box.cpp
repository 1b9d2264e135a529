#include "vcl/win32/error_box.h"

#include <algorithm>

#include "vcl/win32/dpi.h"
#include "vcl/win32/window.h"
#include "vcl/win32/text.h"

namespace vcl::win32 {
namespace {

// The box as Windows lays it out, in the font of the system's message
// boxes at the density of the owner's monitor: the text right of the stop
// icon, the button below it, the caption and frame around them.
class ErrorBoxMeasures final : public driver::ErrorBoxMeasures {
 public:
  explicit ErrorBoxMeasures(const driver::ErrorBoxContent& box)
      : dpi_(box.owner != nullptr ? DensityOf(*box.owner) : DpiOf(nullptr)), dc_(::GetDC(nullptr)) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
      font_ = ::CreateFontIndirectW(&metrics.lfMessageFont);
    previous_ = ::SelectObject(dc_, font_ != nullptr ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
  }
  ~ErrorBoxMeasures() override {
    ::SelectObject(dc_, previous_);
    if (font_ != nullptr) ::DeleteObject(font_);
    ::ReleaseDC(nullptr, dc_);
  }
  ErrorBoxMeasures(const ErrorBoxMeasures&) = delete;
  ErrorBoxMeasures& operator=(const ErrorBoxMeasures&) = delete;

  // Line breaks rather than zero-width spaces: the box draws with GDI
  // alone, and a face without a glyph for U+200B (Wine's box: MS Sans
  // Serif) shows a box for each one. Windows' box cuts a word wider than
  // its text off at its edge, and Wine's grows as wide as the word, off the
  // screen: cut into lines, it shows whole either way.
  std::string WordBreak() override { return "\r\n"; }

  int TextWidth(std::string_view text) override {
    const std::wstring wide = Wide(std::string(text));
    SIZE size{};
    ::GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
    return Unscale(size.cx, dpi_);
  }

  // The text wrapped at words as wide as the screen leaves it, and a line
  // more for a last line the box wraps narrower; the icon, the margins,
  // the button, caption and frame as Windows' box at 96 dpi has them.
  driver::Size OuterSize(const std::string& message) override {
    const std::wstring wide = Wide(message);
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    RECT text{0, 0, std::max(1, screenWidth - Scale(kAroundText.cx, dpi_)), 0};
    ::DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &text,
                DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    TEXTMETRICW line{};
    ::GetTextMetricsW(dc_, &line);
    const int frame = ::GetSystemMetrics(SM_CXFIXEDFRAME) + ::GetSystemMetrics(SM_CXPADDEDBORDER);
    const int width = text.right - text.left + Scale(kAroundText.cx, dpi_) + 2 * frame;
    const int height = text.bottom - text.top + line.tmHeight + Scale(kAroundText.cy, dpi_) +
                       ::GetSystemMetrics(SM_CYCAPTION) + 2 * frame;
    return {Unscale(width, dpi_), Unscale(height, dpi_)};
  }

 private:
  // What the box has beside its text and below it at 96 dpi: the stop icon
  // and the margins around it and the text; the margins, the button.
  static constexpr SIZE kAroundText{32 + 3 * 12, 3 * 12 + 23};

  UINT dpi_;
  HDC dc_;
  HFONT font_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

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

std::unique_ptr<driver::ErrorBoxMeasures> MeasureErrorBox(const driver::ErrorBoxContent& box) {
  return std::make_unique<ErrorBoxMeasures>(box);
}

void ShowErrorBox(const driver::ErrorBoxContent& box) {
  const HWND owner = box.owner != nullptr ? NativeHandle(*box.owner) : nullptr;
  const std::wstring copy = WithCrLf(box.copyText);
  CopyScope copying(copy);
  // Without an owner the box still keeps every window of the program from input.
  const UINT style = MB_OK | MB_ICONERROR | (owner == nullptr ? MB_TASKMODAL : 0);
  ::MessageBoxW(owner, Wide(box.message).c_str(), Wide(box.caption).c_str(), style);
}

}  // namespace vcl::win32
