#include "vcl/win32/input_dialog.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "vcl/win32/accessibility.h"
#include "vcl/win32/modal.h"
#include "vcl/win32/text.h"

namespace vcl::win32 {

namespace {

constexpr wchar_t kFace[] = L"MS Sans Serif";
constexpr WORD kPointSize = 8;

// Measures in dialog units: a quarter of the average character width, an
// eighth of the character height.
constexpr short kWidth = 180;
constexpr short kMargin = 8;
constexpr short kEditHeight = 12;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
constexpr short kButtonGap = 4;

// The font's average character size as the dialog manager takes it.
struct BaseUnits {
  int x = 6, y = 13;
};

BaseUnits MeasureBaseUnits(HDC dc) {
  BaseUnits units;
  static constexpr wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE extent{};
  if (::GetTextExtentPoint32W(dc, kAlphabet, 52, &extent)) units.x = (extent.cx / 26 + 1) / 2;
  TEXTMETRICW metrics{};
  if (::GetTextMetricsW(dc, &metrics)) units.y = metrics.tmHeight;
  return units;
}

// How many dialog units high the prompt is, wrapped at words to its width.
short PromptHeight(const std::wstring& prompt, int dpi) {
  LOGFONTW lf{};
  lf.lfHeight = -::MulDiv(kPointSize, dpi, 72);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::wcsncpy(lf.lfFaceName, kFace, LF_FACESIZE - 1);
  HFONT font = ::CreateFontIndirectW(&lf);
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ previous = ::SelectObject(dc, font);
  const BaseUnits units = MeasureBaseUnits(dc);
  RECT rc{0, 0, ::MulDiv(kWidth - 2 * kMargin, units.x, 4), 0};
  ::DrawTextW(dc, prompt.empty() ? L" " : prompt.c_str(), -1, &rc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  ::SelectObject(dc, previous);
  ::ReleaseDC(nullptr, dc);
  ::DeleteObject(font);
  const int height = (static_cast<int>(rc.bottom - rc.top) * 8 + units.y - 1) / units.y;
  return static_cast<short>(std::clamp(height, 8, 8 * 40));
}

// An in-memory DLGTEMPLATE and its items, each item on a DWORD boundary.
class Template {
 public:
  void Header(DWORD style, WORD items, short cx, short cy, const std::wstring& caption) {
    Dword(style);
    Dword(0);
    Word(items);
    Short(0);
    Short(0);
    Short(cx);
    Short(cy);
    Word(0);  // no menu
    Word(0);  // the dialog class
    String(caption);
    Word(kPointSize);
    String(kFace);
  }
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom, const std::wstring& text) {
    while (words_.size() % 2 != 0) Word(0);
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Short(x);
    Short(y);
    Short(cx);
    Short(cy);
    Word(id);
    Word(0xFFFF);
    Word(atom);
    String(text);
    Word(0);  // no creation data
  }
  const DLGTEMPLATE* Data() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Word(WORD w) { words_.push_back(w); }
  void Short(short s) { words_.push_back(static_cast<WORD>(s)); }
  void Dword(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  void String(const std::wstring& s) {
    for (wchar_t c : s) Word(static_cast<WORD>(c));
    Word(0);
  }
  std::vector<WORD> words_;
};

constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;

struct DialogState {
  std::wstring initial;
  std::string prompt;
  int maxLength = 0;
  bool confirmed = false;
  std::string text;
};

void CenterOnWorkArea(HWND dialog, HWND owner) {
  RECT frame{};
  ::GetWindowRect(dialog, &frame);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  HMONITOR monitor = ::MonitorFromWindow(owner != nullptr ? owner : dialog, MONITOR_DEFAULTTOPRIMARY);
  if (!::GetMonitorInfoW(monitor, &info)) return;
  const POINT origin = CenteredOrigin(info.rcWork, {frame.right - frame.left, frame.bottom - frame.top});
  ::SetWindowPos(dialog, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<DialogState*>(::GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      state = reinterpret_cast<DialogState*>(lParam);
      ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      // A close box only: the system menu offers Move and Close.
      if (HMENU menu = ::GetSystemMenu(dialog, FALSE)) {
        for (UINT command : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE}) ::DeleteMenu(menu, command, MF_BYCOMMAND);
      }
      const HWND edit = ::GetDlgItem(dialog, kInputEditId);
      if (state->maxLength > 0) ::SendMessageW(edit, EM_LIMITTEXT, static_cast<WPARAM>(state->maxLength), 0);
      ::SetWindowTextW(edit, state->initial.c_str());
      SetAccessibleName(edit, state->prompt);
      CenterOnWorkArea(dialog, ::GetWindow(dialog, GW_OWNER));
      ::SetFocus(edit);
      ::SendMessageW(edit, EM_SETSEL, 0, -1);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          // Only OK confirms; whatever else ends the dialog does not.
          state->confirmed = true;
          state->text = WindowText(::GetDlgItem(dialog, kInputEditId));
          ::EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:  // Cancel, Escape, the close box, Alt+F4
          ::EndDialog(dialog, IDCANCEL);
          return TRUE;
        default: break;
      }
      break;
    default: break;
  }
  return FALSE;
}

}  // namespace

POINT CenteredOrigin(const RECT& area, SIZE size) {
  return {std::max(area.left, area.left + (area.right - area.left - size.cx) / 2),
          std::max(area.top, area.top + (area.bottom - area.top - size.cy) / 2)};
}

std::optional<std::string> RunInputDialog(HWND owner, const std::string& caption, const std::string& prompt,
                                          const std::string& initial, int maxLength) {
  const std::wstring widePrompt = Wide(prompt);
  HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);

  const short promptHeight = PromptHeight(widePrompt, dpi > 0 ? dpi : 96);
  const short inner = kWidth - 2 * kMargin;
  const short editTop = kMargin + promptHeight + 4;
  const short buttonsTop = editTop + kEditHeight + 8;
  const short buttonsLeft = (kWidth - 2 * kButtonWidth - kButtonGap) / 2;
  const short height = buttonsTop + kButtonHeight + kMargin;

  Template t;
  t.Header(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 4, kWidth, height, Wide(caption));
  // The prompt wraps at words; the z-order, and with it the tab order, is
  // edit box, OK, Cancel.
  t.Item(SS_LEFT | SS_NOPREFIX, kMargin, kMargin, inner, promptHeight, kInputPromptId, kStaticAtom, widePrompt);
  t.Item(ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, kMargin, editTop, inner, kEditHeight, kInputEditId,
         kEditAtom, L"");
  t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, buttonsLeft, buttonsTop, kButtonWidth, kButtonHeight, IDOK,
         kButtonAtom, L"OK");
  t.Item(BS_PUSHBUTTON | WS_TABSTOP, buttonsLeft + kButtonWidth + kButtonGap, buttonsTop, kButtonWidth,
         kButtonHeight, IDCANCEL, kButtonAtom, L"Cancel");

  DialogState state;
  state.initial = Wide(initial);
  state.prompt = prompt;
  state.maxLength = maxLength;
  {
    ModalScope scope(owner);
    ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), t.Data(), owner, DialogProc,
                              reinterpret_cast<LPARAM>(&state));
  }
  if (!state.confirmed) return std::nullopt;
  return state.text;
}

}  // namespace vcl::win32
