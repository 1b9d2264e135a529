#include "vcl/win32/controls.h"

#include "vcl/win32/accessibility.h"
#include "vcl/win32/colors.h"
#include "vcl/win32/dpi.h"
#include "vcl/win32/keys.h"
#include "vcl/win32/text.h"
#include "vcl/win32/window_table.h"

namespace vcl::win32 {

namespace {

// The peers of the control windows, by handle (the lookup comes with every
// WM_CTLCOLOR* too).
using Peers = WindowTable<NativeControl>;

// What an edit box takes without a limit (the system's default is 32767).
constexpr WPARAM kUnlimitedText = 0x7FFFFFFE;

WPARAM TextLimit(int maxLength) { return maxLength > 0 ? static_cast<WPARAM>(maxLength) : kUnlimitedText; }

// A label's text: no "&" mnemonic; wrapped at words within its width, or
// one line that never wraps (a label sized to its text must not lose its
// last word to a second line on a screen whose rounding differs by a pixel).
DWORD LabelStyle(bool wrap) { return (wrap ? SS_LEFT : SS_LEFTNOWORDWRAP) | SS_NOPREFIX; }

struct NativeClass {
  const wchar_t* name;
  DWORD style;
  DWORD exStyle;
};

NativeClass ClassOf(driver::ControlKind kind, bool wrap, bool isDefault) {
  switch (kind) {
    case driver::ControlKind::Label: return {L"STATIC", LabelStyle(wrap), 0};
    // A sunken one-line box that scrolls its text; its selection shows only
    // while it has the focus (no ES_NOHIDESEL).
    case driver::ControlKind::Edit: return {L"EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case driver::ControlKind::Button:
      return {L"BUTTON", static_cast<DWORD>(isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, 0};
  }
  return {L"STATIC", 0, 0};
}

int NextId() {
  static int last = 0;
  return ++last;
}

// Keys whose character a one-line edit box only beeps at.
bool LeavesOnlyABeep(driver::Key key) {
  return key == driver::Key::Enter || key == driver::Key::Escape || key == driver::Key::Tab;
}

}  // namespace

NativeControl::NativeControl(driver::ControlKind kind, driver::ControlEvents& events, ControlHost& host)
    : kind_(kind), id_(NextId()), events_(&events), host_(host), color_(kind == driver::ControlKind::Edit ? clWindow : clBtnFace) {
  // The native window is made once the core has given the control's place,
  // font, colour and text (it does so straight away, the text last), in one
  // go with them, as a program written straight against the API makes it:
  // every later change is another round trip to the Wine server.
}

void NativeControl::MakeWindow() {
  if (made_) return;
  made_ = true;
  const NativeClass cls = ClassOf(kind_, wordWrap_, looksDefault_);
  const UINT dpi = host_.Dpi();
  const POINT offset = host_.ScrollOffset();
  hwnd_ = ::CreateWindowExW(cls.exStyle, cls.name, Wide(pendingText_).c_str(),
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | cls.style, Scale(bounds_.Left, dpi) - offset.x,
                            Scale(bounds_.Top, dpi) - offset.y, Scale(bounds_.Width, dpi),
                            Scale(bounds_.Height, dpi), host_.Handle(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
  pendingText_.clear();
  if (hwnd_ == nullptr) return;
  MadeOrder& order = host_.Order();
  madeAfter_ = order.last;
  madeAtChange_ = order.changes;
  order.last = this;
  placed_ = true;
  Peers::Add(hwnd_, this);
  // The class's own procedure handles whatever this one passes on.
  originalProc_ = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NativeControl::ControlProc)));
  if (kind_ == driver::ControlKind::Edit) ::SendMessageW(hwnd_, EM_SETLIMITTEXT, TextLimit(maxLength_), 0);
  if (gdiFont_ != nullptr) ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(gdiFont_), FALSE);
  UpdateAccessibleName();
}

HWND NativeControl::Window() const {
  // Asked for before the core has given the text: made as it stands. A
  // control is never const itself, only seen so.
  const_cast<NativeControl*>(this)->MakeWindow();
  return hwnd_;
}

NativeControl::~NativeControl() {
  made_ = true;  // one never made is not made now
  LifeWatch::MarkAll(watch_);
  host_.ControlGone(this);
  if (hwnd_ == nullptr) return;
  Detach();
  // The window no longer names any control; a screen reader must not keep
  // hearing a name for a window handle that may be used again.
  if (!announcedName_.empty()) ForgetName(hwnd_);
  const HWND hwnd = hwnd_;
  hwnd_ = nullptr;
  if (watch_ != nullptr) {
    // Its own procedure is still running below us: hide it now, let the
    // system take it down once the procedure has returned.
    ::ShowWindow(hwnd, SW_HIDE);
    ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
  } else {
    ::DestroyWindow(hwnd);
  }
}

NativeControl* NativeControl::FromHandle(HWND hwnd) {
  return hwnd != nullptr ? Peers::Find(hwnd) : nullptr;
}

void NativeControl::Detach() {
  if (hwnd_ == nullptr) return;
  if (::GetWindowLongPtrW(hwnd_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&NativeControl::ControlProc))
    ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalProc_));
  Peers::Remove(hwnd_);
}

void NativeControl::SetBounds(const driver::Rect& bounds) {
  // A label sized to its text is often placed where it stood already.
  if (placed_ && bounds == bounds_) return;
  bounds_ = bounds;
  // Not made yet: it is made in this place.
  Place();
}

void NativeControl::Place() {
  if (hwnd_ == nullptr) return;
  placed_ = true;
  const UINT dpi = host_.Dpi();
  const POINT offset = host_.ScrollOffset();
  ::SetWindowPos(hwnd_, nullptr, Scale(bounds_.Left, dpi) - offset.x, Scale(bounds_.Top, dpi) - offset.y,
                 Scale(bounds_.Width, dpi), Scale(bounds_.Height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

void NativeControl::Rescale() {
  SetFont(font_);
  Place();
}

void NativeControl::SetText(const std::string& text) {
  if (!made_) {
    pendingText_ = text;
    MakeWindow();
    return;
  }
  if (hwnd_ == nullptr) return;
  // A new control's text is empty already.
  if (text.empty() && ::GetWindowTextLengthW(hwnd_) == 0) return;
  // An edit box shows a text set from outside from its first character,
  // with the caret in front of it.
  ::SetWindowTextW(hwnd_, Wide(text).c_str());
}

std::string NativeControl::Text() const { return WindowText(Window()); }

void NativeControl::SetFont(const TFont& font) {
  font_ = font;
  const HFONT shared = SharedFont(font, host_.Dpi());
  if (shared == gdiFont_) return;
  gdiFont_ = shared;
  if (hwnd_ == nullptr) return;  // given when the window is made
  ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(shared), TRUE);
}

void NativeControl::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  if (hwnd_ != nullptr) ::InvalidateRect(hwnd_, nullptr, TRUE);
}

HBRUSH NativeControl::Colors(HDC dc) const {
  ::SetTextColor(dc, ToColorRef(font_.Color));
  ::SetBkColor(dc, ToColorRef(color_));
  ::SetBkMode(dc, OPAQUE);
  return BrushOf(color_);
}

void NativeControl::GiveFocus(driver::FocusReason reason) {
  MakeWindow();
  if (hwnd_ == nullptr) return;
  host_.FocusGiven(*this, reason);
}

bool NativeControl::Focused() const { return made_ && hwnd_ != nullptr && ::GetFocus() == hwnd_; }

void NativeControl::SelectAll() {
  MakeWindow();
  if (hwnd_ != nullptr && kind_ == driver::ControlKind::Edit) ::SendMessageW(hwnd_, EM_SETSEL, 0, -1);
}

void NativeControl::SetAccessibleName(const std::string& name) {
  accessibleName_ = name;
  UpdateAccessibleName();
}

void NativeControl::SetLabelledBy(int labelId) {
  MakeWindow();
  NativeControl* const previous = Label();
  labelId_ = labelId;
  NativeControl* label = Label();
  if (label != nullptr) label->MakeWindow();
  constexpr UINT kZOrderOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
  MadeOrder& order = host_.Order();
  const auto moveInZOrder = [&order](HWND hwnd, HWND insertAfter) {
    ::SetWindowPos(hwnd, insertAfter, 0, 0, 0, 0, kZOrderOnly);
    ++order.changes;
    order.last = nullptr;
  };
  // The window just before this one: known when it was made right after
  // it with nothing moved since, which is how the core makes a label and
  // its control; asked otherwise (a round trip to the Wine server).
  const auto windowBefore = [this, &order]() -> HWND {
    if (madeAfter_ != nullptr && madeAtChange_ == order.changes) return madeAfter_->hwnd_;
    return ::GetWindow(hwnd_, GW_HWNDPREV);
  };
  // The label linked before would go on naming the control from just
  // before it: it moves behind it.
  if (previous != nullptr && previous != label && previous->hwnd_ != nullptr && hwnd_ != nullptr &&
      windowBefore() == previous->hwnd_)
    moveInZOrder(previous->hwnd_, hwnd_);
  if (label != nullptr && label->hwnd_ != nullptr && hwnd_ != nullptr) {
    // The system's own rule names a control after the static text just
    // before it in z-order: put the label there.
    const HWND before = windowBefore();
    if (before != label->hwnd_) moveInZOrder(label->hwnd_, before != nullptr ? before : HWND_TOP);
  }
  UpdateAccessibleName();
}

NativeControl* NativeControl::Label() const {
  NativeControl* label = labelId_ != 0 ? host_.ControlWithId(labelId_) : nullptr;
  return label != nullptr && label->kind_ == driver::ControlKind::Label ? label : nullptr;
}

void NativeControl::SetDefault(bool isDefault) {
  if (kind_ != driver::ControlKind::Button || isDefault == isDefault_) return;
  isDefault_ = isDefault;
  host_.DefaultChanged();
}

void NativeControl::LookDefault(bool look) {
  if (look == looksDefault_) return;
  looksDefault_ = look;
  // Not made yet: it is made with the look.
  if (hwnd_ != nullptr) ::SendMessageW(hwnd_, BM_SETSTYLE, look ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void NativeControl::SetMaxLength(int maxLength) {
  if (kind_ != driver::ControlKind::Edit) return;
  if (maxLength < 0) maxLength = 0;
  if (maxLength == maxLength_) return;
  maxLength_ = maxLength;
  // Not made yet: it is made with the limit. The limit holds for what is
  // typed or pasted; a text set from outside is shown whole.
  if (hwnd_ != nullptr) ::SendMessageW(hwnd_, EM_SETLIMITTEXT, TextLimit(maxLength_), 0);
}

void NativeControl::SetWordWrap(bool wrap) {
  if (kind_ != driver::ControlKind::Label || wrap == wordWrap_) return;
  wordWrap_ = wrap;
  if (hwnd_ == nullptr) return;  // made with it
  // A static control reads its style when it paints.
  const LONG_PTR style = ::GetWindowLongPtrW(hwnd_, GWL_STYLE);
  ::SetWindowLongPtrW(hwnd_, GWL_STYLE, (style & ~static_cast<LONG_PTR>(SS_TYPEMASK | SS_NOPREFIX)) | LabelStyle(wrap));
  ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void NativeControl::UpdateAccessibleName() {
  if (hwnd_ == nullptr) return;
  std::string name = accessibleName_;
  if (name.empty()) {
    if (const NativeControl* label = Label(); label != nullptr) name = label->Text();
  }
  if (name == announcedName_) return;
  announcedName_ = name;
  NameForClients(hwnd_, name);
}

void NativeControl::Clicked() {
  if (events_ == nullptr) return;
  UpcallScope scope;
  events_->NativeClick();
}

LRESULT CALLBACK NativeControl::ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  NativeControl* self = FromHandle(hwnd);
  if (self == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  return self->OnMessage(message, wParam, lParam);
}

LRESULT NativeControl::OnKeyDown(UINT message, WPARAM wParam, LPARAM lParam, const LifeWatch& watch) {
  const std::optional<driver::KeyPress> press = ToKeyPress(message, wParam, lParam);
  if (!press) {
    swallowCharacter_ = false;
    return ::CallWindowProcW(originalProc_, hwnd_, message, wParam, lParam);
  }
  // Until the core has answered: a key that opens a modal window has its
  // character dispatched by that window's loop before the answer comes, and
  // such a key is one the core consumed.
  swallowCharacter_ = true;
  bool consumed = false;
  {
    UpcallScope scope;
    consumed = host_.KeyToCore(*press);
  }
  if (watch.Gone()) return 0;
  // The character went by while the core answered; nothing to hold back.
  const bool characterPassed = !swallowCharacter_;
  // Enter, Escape and Tab mean nothing in a one-line box; it would only beep.
  swallowCharacter_ =
      !characterPassed && (consumed || (kind_ == driver::ControlKind::Edit && LeavesOnlyABeep(press->key)));
  if (consumed) return 0;
  return ::CallWindowProcW(originalProc_, hwnd_, message, wParam, lParam);
}

LRESULT NativeControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND hwnd = hwnd_;
  // This control may be gone by the time the class's procedure runs.
  const WNDPROC original = originalProc_;
  // Whatever runs below (a click that ends the program) may destroy this
  // control; its window then waits until its procedure has returned.
  LifeWatch watch(watch_);
  if ((message == WM_CHAR || message == WM_SYSCHAR) && swallowCharacter_) {
    swallowCharacter_ = false;
    return 0;
  }
  // Under a modal window every key that still comes here goes to the
  // modal window's focus, as if typed there.
  if (IsKeyMessage(message)) {
    if (const HWND target = host_.KeyTarget(); target != nullptr && target != hwnd) {
      DeliverKey(target, message, wParam, lParam);
      return 0;
    }
  }
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return OnKeyDown(message, wParam, lParam, watch);
    case WM_SETFOCUS: {
      const LRESULT result = ::CallWindowProcW(original, hwnd, message, wParam, lParam);
      if (watch.Gone()) return result;
      host_.ControlFocused(*this);
      if (events_ != nullptr) {
        UpcallScope scope;
        events_->NativeFocusIn();
      }
      return result;
    }
    case WM_GETOBJECT: ClientAsks(); break;
    case WM_NCDESTROY:
      Detach();
      hwnd_ = nullptr;
      break;
    default: break;
  }
  return ::CallWindowProcW(original, hwnd, message, wParam, lParam);
}

}  // namespace vcl::win32
