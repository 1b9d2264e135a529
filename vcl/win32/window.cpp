#include "vcl/win32/window.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "vcl/win32/accessibility.h"
#include "vcl/win32/application_window.h"
#include "vcl/win32/colors.h"
#include "vcl/win32/controls.h"
#include "vcl/win32/dpi.h"
#include "vcl/win32/keys.h"
#include "vcl/win32/text.h"
#include "vcl/win32/upcall.h"
#include "vcl/win32/window_class.h"
#include "vcl/win32/window_table.h"

namespace vcl::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"vcl.Form";
// A dialog shows no icon in its title bar: its class has none.
constexpr wchar_t kDialogClass[] = L"vcl.Dialog";
constexpr int kWheelLine = 16;  // design pixels a wheel notch scrolls per line

struct FrameStyle {
  DWORD style;
  DWORD exStyle;
};

FrameStyle StyleOf(driver::WindowStyle style) {
  switch (style) {
    // A dialog frame that cannot be resized, a title bar with the system
    // menu's close box and no other button.
    case driver::WindowStyle::Dialog:
      return {WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, WS_EX_DLGMODALFRAME};
    case driver::WindowStyle::Sizeable: break;
  }
  return {WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0};
}

// Where a window's restored frame is kept: workspace coordinates, which
// start at the work area of the window's monitor (the task bar excluded).
POINT WorkspaceOrigin(const RECT& screen) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!::GetMonitorInfoW(::MonitorFromRect(&screen, MONITOR_DEFAULTTONEAREST), &info)) return {0, 0};
  return {info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top};
}

class NativeWindow;

// Every window of the process, so that one going frees those it was modal over.
std::vector<NativeWindow*>& AllWindows() {
  static std::vector<NativeWindow*> windows;
  return windows;
}

class NativeWindow final : public driver::WindowPeer, public ControlHost {
 public:
  // The native window is made when first needed (its first control, its
  // showing), by then with the place and caption the core gives first, in
  // one go with them rather than moved and titled afterwards.
  NativeWindow(driver::WindowEvents& events, const driver::WindowOptions& options, ApplicationWindow& application)
      : events_(&events), application_(application), style_(options.style), owner_(options.owner) {
    AllWindows().push_back(this);
  }

  ~NativeWindow() override {
    made_ = true;  // one never made is not made now
    LifeWatch::MarkAll(watch_);
    std::erase(AllWindows(), this);
    for (NativeWindow* other : AllWindows()) {
      if (other->owner_ == this) other->owner_ = nullptr;
      // Nothing is open over a window once its modal window is gone.
      if (other->modalOver_ == this) other->SetModalOver(nullptr);
    }
    if (hwnd_ == nullptr) return;
    const HWND hwnd = hwnd_;
    hwnd_ = nullptr;
    WindowTable<NativeWindow>::Remove(hwnd);
    if (application_.MainWindow() == hwnd) application_.SetMainWindow(nullptr);
    if (watch_ != nullptr) {
      ::ShowWindow(hwnd, SW_HIDE);
      ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    } else {
      ::DestroyWindow(hwnd);
    }
  }

  bool IsDialog() const { return style_ == driver::WindowStyle::Dialog; }

  void MakeNative() {
    if (made_) return;
    made_ = true;
    // Placed at the system's density; a screen of another one rescales it below.
    const UINT dpi = DpiOf(nullptr);
    int left = CW_USEDEFAULT, top = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
    if (pendingBounds_) {
      left = Scale(pendingBounds_->Left, dpi);
      top = Scale(pendingBounds_->Top, dpi);
      width = Scale(pendingBounds_->Width, dpi);
      height = Scale(pendingBounds_->Height, dpi);
    }
    // A dialog belongs to its owner (above it, no task-bar button of its
    // own); everything else to the application window, which has the button.
    HWND owner = application_.Handle();
    if (IsDialog() && owner_ != nullptr) {
      if (const HWND own = NativeHandle(*owner_); own != nullptr) owner = own;
    }
    if (IsDialog()) RegisterWindowClassOnce(kDialogClass, WindowProc, CS_DBLCLKS, nullptr, nullptr);
    const FrameStyle frame = StyleOf(style_);
    hwnd_ = ::CreateWindowExW(frame.exStyle, IsDialog() ? kDialogClass : kFormClass, Wide(pendingCaption_).c_str(),
                              frame.style, left, top, width, height, owner, nullptr, ::GetModuleHandleW(nullptr),
                              this);
    pendingCaption_.clear();
    if (hwnd_ == nullptr) return;
    dpi_ = DpiOf(hwnd_);
    if (pendingBounds_ && dpi_ != dpi) SetBounds(*pendingBounds_);
    pendingBounds_.reset();
    if (IsDialog()) {
      // Its system menu offers what its frame can do: Move and Close.
      if (HMENU menu = ::GetSystemMenu(hwnd_, FALSE)) {
        for (UINT command : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) ::DeleteMenu(menu, command, MF_BYCOMMAND);
      }
    }
    // Focus cues stay hidden until the keyboard moves the focus.
    ::SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    if (!IsDialog() && application_.MainWindow() == nullptr) application_.SetMainWindow(hwnd_);
  }

  // --- driver::WindowPeer ---------------------------------------------------

  std::unique_ptr<driver::ControlPeer> CreateControl(driver::ControlKind kind,
                                                     driver::ControlEvents& events) override {
    auto control = std::make_unique<NativeControl>(kind, events, *this);
    controls_.push_back(control.get());
    return control;
  }

  void SetCaption(const std::string& caption) override {
    if (!made_) {
      pendingCaption_ = caption;
      return;
    }
    if (hwnd_ != nullptr) ::SetWindowTextW(hwnd_, Wide(caption).c_str());
  }

  void SetBounds(const driver::Rect& outer) override {
    if (!made_) {
      pendingBounds_ = outer;
      return;
    }
    if (hwnd_ == nullptr) return;
    const UINT dpi = dpi_;
    RECT screen{Scale(outer.Left, dpi), Scale(outer.Top, dpi), 0, 0};
    screen.right = screen.left + Scale(outer.Width, dpi);
    screen.bottom = screen.top + Scale(outer.Height, dpi);
    if (::IsIconic(hwnd_) || ::IsZoomed(hwnd_)) {
      // The frame it returns to: set without changing its state.
      WINDOWPLACEMENT placement{};
      placement.length = sizeof placement;
      ::GetWindowPlacement(hwnd_, &placement);
      const POINT origin = WorkspaceOrigin(screen);
      placement.rcNormalPosition = screen;
      ::OffsetRect(&placement.rcNormalPosition, -origin.x, -origin.y);
      placement.flags = 0;
      ::SetWindowPlacement(hwnd_, &placement);
      return;
    }
    ::SetWindowPos(hwnd_, nullptr, screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }

  driver::Rect Bounds() const override {
    if (!made_) return pendingBounds_.value_or(driver::Rect{});
    if (hwnd_ == nullptr) return {};
    RECT screen{};
    if (::IsIconic(hwnd_) || ::IsZoomed(hwnd_)) {
      WINDOWPLACEMENT placement{};
      placement.length = sizeof placement;
      ::GetWindowPlacement(hwnd_, &placement);
      screen = placement.rcNormalPosition;
      const POINT origin = WorkspaceOrigin(screen);
      ::OffsetRect(&screen, origin.x, origin.y);
    } else {
      ::GetWindowRect(hwnd_, &screen);
    }
    const UINT dpi = dpi_;
    return {Unscale(screen.left, dpi), Unscale(screen.top, dpi), Unscale(screen.right - screen.left, dpi),
            Unscale(screen.bottom - screen.top, dpi)};
  }

  void SetColor(TColor color) override {
    color_ = color;
    if (hwnd_ != nullptr) ::InvalidateRect(hwnd_, nullptr, TRUE);
  }

  // The controls get their fonts from the core; the window draws no text.
  void SetFont(const TFont&) override {}

  driver::Margins FrameMargins() const override {
    // From the frame's style, as Windows draws it at the window's density:
    // known before the window is made, and the same once it is shown.
    const FrameStyle frame = StyleOf(style_);
    const UINT dpi = Density();
    RECT rect{0, 0, 0, 0};
    AdjustFrame(rect, frame.style, frame.exStyle, dpi);
    return {Unscale(-rect.left, dpi), Unscale(-rect.top, dpi), Unscale(rect.right, dpi), Unscale(rect.bottom, dpi)};
  }

  void Show(driver::ShowState state) override {
    MakeNative();
    if (hwnd_ == nullptr) return;
    // A control the core has not finished is shown as it stands.
    for (NativeControl* control : controls_) control->Window();
    if (!IsDialog()) application_.ShowButton();
    shown_ = true;
    switch (state) {
      case driver::ShowState::Normal:
        ::ShowWindow(hwnd_, SW_SHOWNORMAL);
        ::SetForegroundWindow(hwnd_);
        break;
      case driver::ShowState::Maximized:
        ::ShowWindow(hwnd_, SW_SHOWMAXIMIZED);
        ::SetForegroundWindow(hwnd_);
        break;
      // Shown as it is, then hidden with the application window as that one
      // goes to the task bar, whence it comes back with it.
      case driver::ShowState::Minimized:
        ::ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
        application_.Minimize(true);
        break;
      case driver::ShowState::MinimizedNoActivate:
        ::ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
        application_.Minimize(false);
        break;
    }
    UpdateScrollBars();
  }

  void Hide() override {
    shown_ = false;
    // The activation goes to the window under it, its owner first.
    if (hwnd_ != nullptr) ::ShowWindow(hwnd_, SW_HIDE);
  }

  bool Visible() const override {
    return hwnd_ != nullptr && shown_ && (::IsWindowVisible(hwnd_) || application_.Minimized());
  }

  void Activate() override {
    if (hwnd_ == nullptr || !::IsWindowVisible(hwnd_)) return;
    // Activated, the window gives its control back the focus itself
    // (WM_ACTIVATE); one active already is only given the focus back. The
    // focus cues stay as they were: a focus given back is no keyboard move.
    if (::GetActiveWindow() != hwnd_) {
      ::SetActiveWindow(hwnd_);
    } else if (focusControl_ != nullptr && ::GetFocus() != focusControl_->Window()) {
      ::SetFocus(focusControl_->Window());
    }
  }

  void SetModalOver(driver::WindowPeer* modal) override {
    // Disabled, as Windows disables a dialog's owner: no click, no key and
    // no close request of its own. Its focused control is remembered.
    modalOver_ = modal != nullptr ? dynamic_cast<NativeWindow*>(modal) : nullptr;
    EnableAsModalsSay();
  }

  // Under the system's error box: disabled too (the box disables only its
  // owner), so no other window of the program takes input under it.
  void SetUnderErrorBox(bool under) override {
    underErrorBoxes_ = std::max(0, underErrorBoxes_ + (under ? 1 : -1));
    EnableAsModalsSay();
  }

  void EnableAsModalsSay() {
    if (hwnd_ != nullptr) ::EnableWindow(hwnd_, modalOver_ == nullptr && underErrorBoxes_ == 0 ? TRUE : FALSE);
  }

  // Before the window is first shown, its bars wait for all its controls:
  // Show() settles them once.
  void SetContentExtent(const driver::Size& extent) override {
    extent_ = extent;
    if (shown_) UpdateScrollBars();
  }

  void ScrollIntoView(const driver::Rect& area) override {
    if (hwnd_ == nullptr) return;
    // Where the control stands in the content, as it is placed there.
    const LONG left = Scale(area.Left, dpi_), top = Scale(area.Top, dpi_);
    const LONG right = left + Scale(area.Width, dpi_), bottom = top + Scale(area.Height, dpi_);
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    // The far edge first, so that the near one wins where both cannot show.
    POINT target = scroll_;
    if (right > target.x + client.right) target.x = right - client.right;
    if (left < target.x) target.x = left;
    if (bottom > target.y + client.bottom) target.y = bottom - client.bottom;
    if (top < target.y) target.y = top;
    if (target.x != scroll_.x || target.y != scroll_.y) ScrollTo(target);
  }

  HMONITOR Monitor() const {
    if (hwnd_ != nullptr) return ::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST);
    if (pendingBounds_) {
      const RECT place = PendingPlace();
      return ::MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST);
    }
    return ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  }
  // What Monitor() would say, asked without a question about the monitors.
  bool GoesOnPrimary(const RECT& primaryWorkArea) const {
    if (hwnd_ != nullptr) return false;
    if (!pendingBounds_) return true;
    const RECT place = PendingPlace();
    return place.left >= primaryWorkArea.left && place.top >= primaryWorkArea.top &&
           place.right <= primaryWorkArea.right && place.bottom <= primaryWorkArea.bottom;
  }
  // Where the window is to go, in screen pixels at the system's density.
  RECT PendingPlace() const {
    const UINT dpi = DpiOf(nullptr);
    return {Scale(pendingBounds_->Left, dpi), Scale(pendingBounds_->Top, dpi),
            Scale(pendingBounds_->Left + pendingBounds_->Width, dpi),
            Scale(pendingBounds_->Top + pendingBounds_->Height, dpi)};
  }
  UINT Density() const { return made_ && hwnd_ != nullptr ? dpi_ : DpiOf(nullptr); }

  // --- ControlHost ----------------------------------------------------------

  HWND Handle() const override {
    // Made when first asked for; the window is never const itself, only seen so.
    const_cast<NativeWindow*>(this)->MakeNative();
    return hwnd_;
  }
  UINT Dpi() const override {
    // A control's font needs the density of the window it will stand on.
    const_cast<NativeWindow*>(this)->MakeNative();
    return dpi_;
  }
  POINT ScrollOffset() const override { return scroll_; }

  bool KeyToCore(const driver::KeyPress& key) override {
    return events_ != nullptr && events_->NativeKeyDown(key);
  }

  HWND KeyTarget() const override {
    if (modalOver_ == nullptr) return nullptr;
    // Modal windows over modal windows: the topmost one's focus.
    if (const HWND further = modalOver_->KeyTarget(); further != nullptr) return further;
    return modalOver_->FocusHandle();
  }

  NativeControl* ControlWithId(int id) const override {
    for (NativeControl* control : controls_)
      if (control->Id() == id) return control;
    return nullptr;
  }

  void FocusGiven(NativeControl& control, driver::FocusReason reason) override {
    focusControl_ = &control;
    // A window that is not on the screen takes the focus when it is next
    // activated, not before: it is given no activation of its own now.
    if (hwnd_ != nullptr && ::IsWindowVisible(hwnd_)) ::SetFocus(control.Window());
    // The keyboard is in use: the window shows where the focus is (the
    // dotted rectangle), as the dialog manager does after a Tab.
    if (reason == driver::FocusReason::Keyboard) ShowFocusCues();
  }

  void ControlFocused(NativeControl& control) override {
    focusControl_ = &control;
    UpdateDefaultLook();
  }

  void DefaultChanged() override { UpdateDefaultLook(); }

  void ControlGone(NativeControl* control) override {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    if (focusControl_ == control) focusControl_ = nullptr;
    ++madeOrder_.changes;
    if (madeOrder_.last == control) madeOrder_.last = nullptr;
  }

  MadeOrder& Order() override { return madeOrder_; }

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      WindowTable<NativeWindow>::Add(hwnd, static_cast<NativeWindow*>(create->lpCreateParams));
    }
    auto* self = WindowTable<NativeWindow>::Find(hwnd);
    if (self == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    return self->OnMessage({hwnd, message, wParam, lParam});
  }

 private:
  // The control the focus is on or goes to, else the window itself.
  HWND FocusHandle() const {
    if (focusControl_ != nullptr) {
      if (const HWND control = focusControl_->Window(); control != nullptr) return control;
    }
    return hwnd_;
  }

  // A message as the window procedure got it.
  struct Message {
    HWND hwnd;
    UINT id;
    WPARAM wParam;
    LPARAM lParam;
  };
  // A handler's answer to a message of its concern; none for a message it
  // leaves (or, having looked at it, passes on) to DefWindowProc.
  using Answer = std::optional<LRESULT>;

  LRESULT OnMessage(const Message& m) {
    // The program may destroy this window from whatever runs below; its
    // native window then waits until this procedure has returned. A
    // handler whose window went while it called up answers at once.
    LifeWatch watch(watch_);
    if (const Answer answer = OnKeyMessage(m, watch)) return *answer;
    if (const Answer answer = OnFocusMessage(m, watch)) return *answer;
    if (const Answer answer = OnCloseMessage(m, watch)) return *answer;
    if (const Answer answer = OnControlMessage(m)) return *answer;
    if (const Answer answer = OnPaintMessage(m)) return *answer;
    if (const Answer answer = OnSizeMessage(m)) return *answer;
    // A client asks for an accessible object: the names go out now.
    if (m.id == WM_GETOBJECT) ClientAsks();
    if (m.id == WM_NCDESTROY) {
      WindowTable<NativeWindow>::Remove(m.hwnd);
      hwnd_ = nullptr;
    }
    return PassOn(m);
  }

  static LRESULT PassOn(const Message& m) { return ::DefWindowProcW(m.hwnd, m.id, m.wParam, m.lParam); }

  // Keys while no control has the focus; under a modal window, every key.
  Answer OnKeyMessage(const Message& m, const LifeWatch& watch) {
    if (!IsKeyMessage(m.id)) return std::nullopt;
    if (const HWND target = KeyTarget(); target != nullptr) {
      DeliverKey(target, m.id, m.wParam, m.lParam);
      return 0;
    }
    if (const auto press = ToKeyPress(m.id, m.wParam, m.lParam); press && events_ != nullptr) {
      UpcallScope scope;
      const bool consumed = events_->NativeKeyDown(*press);
      if (consumed || watch.Gone()) return 0;
    }
    return std::nullopt;
  }

  Answer OnFocusMessage(const Message& m, const LifeWatch& watch) {
    switch (m.id) {
      case WM_ACTIVATE: return OnActivate(m.hwnd, m.wParam, watch);
      case WM_SETFOCUS:
        // The window itself never keeps the focus while a control had it.
        if (focusControl_ != nullptr) ::SetFocus(focusControl_->Window());
        return 0;
      default: return std::nullopt;
    }
  }

  // The window closed, the session ending, the program minimized.
  Answer OnCloseMessage(const Message& m, const LifeWatch& watch) {
    switch (m.id) {
      case WM_CLOSE: return OnClose(watch);
      case WM_QUERYENDSESSION: return application_.QueryEndSession();
      case WM_ENDSESSION:
        if (m.wParam != FALSE) application_.EndSession();
        return 0;
      case WM_SYSCOMMAND:
        // The program goes to the task bar as a whole, by its application window.
        if ((m.wParam & 0xFFF0) != SC_MINIMIZE) return std::nullopt;
        application_.Minimize(true);
        return 0;
      default: return std::nullopt;
    }
  }

  // A button's click, told its window.
  Answer OnControlMessage(const Message& m) {
    if (m.id != WM_COMMAND || m.lParam == 0 || HIWORD(m.wParam) != BN_CLICKED) return std::nullopt;
    // Under a modal window the core refuses it, by whatever road it came.
    NativeControl* control = NativeControl::FromHandle(reinterpret_cast<HWND>(m.lParam));
    if (control != nullptr) control->Clicked();
    return 0;
  }

  // The window's background and its controls' colours.
  Answer OnPaintMessage(const Message& m) {
    switch (m.id) {
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORBTN: {
        NativeControl* control = NativeControl::FromHandle(reinterpret_cast<HWND>(m.lParam));
        if (control == nullptr) return std::nullopt;
        return reinterpret_cast<LRESULT>(control->Colors(reinterpret_cast<HDC>(m.wParam)));
      }
      case WM_ERASEBKGND: {
        RECT client{};
        ::GetClientRect(m.hwnd, &client);
        ::FillRect(reinterpret_cast<HDC>(m.wParam), &client, BrushOf(color_));
        return 1;
      }
      default: return std::nullopt;
    }
  }

  // The client area's size, its scrolling, the window's density.
  Answer OnSizeMessage(const Message& m) {
    switch (m.id) {
      case WM_SIZE:
        if (m.wParam != SIZE_MINIMIZED) UpdateScrollBars();
        return std::nullopt;
      case WM_HSCROLL: ScrollBar(SB_HORZ, LOWORD(m.wParam)); return 0;
      case WM_VSCROLL: ScrollBar(SB_VERT, LOWORD(m.wParam)); return 0;
      case WM_MOUSEWHEEL: OnWheel(m.wParam); return 0;
      case WM_DPICHANGED: return OnDpiChanged(m.hwnd, m.wParam, m.lParam);
      default: return std::nullopt;
    }
  }

  void OnWheel(WPARAM wParam) {
    const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    ScrollTo({scroll_.x, scroll_.y - notches * static_cast<int>(lines) * Scale(kWheelLine, dpi_)});
  }

  LRESULT OnClose(const LifeWatch& watch) {
    // Under a modal window the core refuses it (the task bar's Close, a
    // WM_CLOSE sent from outside).
    if (events_ == nullptr) return 0;
    UpcallScope scope;
    if (events_->NativeCloseQuery() && !watch.Gone() && events_ != nullptr) events_->NativeClose();
    return 0;
  }

  LRESULT OnActivate(HWND hwnd, WPARAM wParam, const LifeWatch& watch) {
    // Deactivated: the control that has the focus is known already.
    if (LOWORD(wParam) == WA_INACTIVE) return 0;
    if (HIWORD(wParam) != 0) return 0;  // minimized
    if (focusControl_ != nullptr) ::SetFocus(focusControl_->Window());
    if (events_ != nullptr) {
      UpcallScope scope;
      events_->NativeActivate();
      if (watch.Gone()) return 0;
    }
    const HWND focus = ::GetFocus();
    if (focus != hwnd && !IsOurControl(focus)) ::SetFocus(hwnd);
    return 0;
  }

  LRESULT OnDpiChanged(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    dpi_ = HIWORD(wParam);
    const auto* suggested = reinterpret_cast<const RECT*>(lParam);
    scroll_ = {0, 0};
    for (NativeControl* control : controls_) control->Rescale();
    ::SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateScrollBars();
    return 0;
  }

  bool IsOurControl(HWND control) const {
    return control != nullptr && ::IsWindow(control) && ::GetParent(control) == hwnd_;
  }

  void ShowFocusCues() {
    if (cuesShown_ || hwnd_ == nullptr) return;
    cuesShown_ = true;
    ::SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  }

  // In a window with a default button, the focused button looks the
  // default one (Enter presses it), and the default button does whenever
  // no button has the focus, as the dialog manager shows it.
  void UpdateDefaultLook() {
    const bool hasDefault =
        std::any_of(controls_.begin(), controls_.end(), [](const NativeControl* c) { return c->IsDefault(); });
    const bool onButton = focusControl_ != nullptr && focusControl_->IsButton();
    for (NativeControl* control : controls_) {
      if (!control->IsButton()) continue;
      control->LookDefault(hasDefault && (onButton ? control == focusControl_ : control->IsDefault()));
    }
  }

  // The core's extent on the screen at the window's density.
  SIZE Extent() const { return {Scale(extent_.Width, dpi_), Scale(extent_.Height, dpi_)}; }

  // Scroll bars for what does not fit. Showing one bar narrows the client
  // area and may call for the other, so this settles in a few rounds.
  void UpdateScrollBars() {
    if (hwnd_ == nullptr || updatingBars_) return;
    updatingBars_ = true;
    const SIZE extent = Extent();
    for (int round = 0; round < 3; ++round) {
      RECT client{};
      ::GetClientRect(hwnd_, &client);
      const POINT wanted{std::clamp<LONG>(scroll_.x, 0, std::max<LONG>(0, extent.cx - client.right)),
                         std::clamp<LONG>(scroll_.y, 0, std::max<LONG>(0, extent.cy - client.bottom))};
      if (wanted.x != scroll_.x || wanted.y != scroll_.y) MoveContent(wanted);
      SetBar(SB_HORZ, extent.cx, client.right, scroll_.x);
      SetBar(SB_VERT, extent.cy, client.bottom, scroll_.y);
      RECT after{};
      ::GetClientRect(hwnd_, &after);
      if (after.right == client.right && after.bottom == client.bottom) break;
    }
    updatingBars_ = false;
  }

  void SetBar(int bar, int extent, int page, int position) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // A range within one page hides the bar.
    info.nMax = std::max(0, extent - 1);
    info.nPage = static_cast<UINT>(std::max(0, page));
    info.nPos = position;
    ::SetScrollInfo(hwnd_, bar, &info, TRUE);
  }

  void ScrollBar(int bar, WORD request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(hwnd_, bar, &info);
    int position = info.nPos;
    const int line = Scale(kWheelLine, dpi_);
    switch (request) {
      case SB_LINEUP: position -= line; break;
      case SB_LINEDOWN: position += line; break;
      case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
      case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: position = info.nTrackPos; break;
      case SB_TOP: position = info.nMin; break;
      case SB_BOTTOM: position = info.nMax; break;
      default: return;
    }
    ScrollTo(bar == SB_HORZ ? POINT{position, scroll_.y} : POINT{scroll_.x, position});
  }

  void ScrollTo(POINT target) {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    const SIZE extent = Extent();
    target.x = std::clamp<LONG>(target.x, 0, std::max<LONG>(0, extent.cx - client.right));
    target.y = std::clamp<LONG>(target.y, 0, std::max<LONG>(0, extent.cy - client.bottom));
    if (target.x == scroll_.x && target.y == scroll_.y) return;
    MoveContent(target);
    ::SetScrollPos(hwnd_, SB_HORZ, scroll_.x, TRUE);
    ::SetScrollPos(hwnd_, SB_VERT, scroll_.y, TRUE);
  }

  void MoveContent(POINT target) {
    const int dx = scroll_.x - target.x;
    const int dy = scroll_.y - target.y;
    scroll_ = target;
    ::ScrollWindowEx(hwnd_, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  }

  driver::WindowEvents* events_;
  ApplicationWindow& application_;
  driver::WindowStyle style_;
  driver::WindowPeer* owner_;
  HWND hwnd_ = nullptr;
  bool made_ = false;
  std::optional<driver::Rect> pendingBounds_;
  std::string pendingCaption_;
  UINT dpi_ = kDesignDpi;
  TColor color_ = clBtnFace;
  std::vector<NativeControl*> controls_;
  MadeOrder madeOrder_;
  driver::Size extent_;  // design pixels, as the core gives it
  POINT scroll_{0, 0};
  // The control that has the focus, or gets it when the window is next
  // activated: the one the core gave it last, or that took it since.
  NativeControl* focusControl_ = nullptr;
  NativeWindow* modalOver_ = nullptr;
  int underErrorBoxes_ = 0;
  bool cuesShown_ = false;
  bool shown_ = false;
  bool updatingBars_ = false;
  LifeWatch* watch_ = nullptr;
};

}  // namespace

void RegisterFormClass(HICON bigIcon, HICON smallIcon) {
  RegisterWindowClassOnce(kFormClass, NativeWindow::WindowProc, CS_DBLCLKS, bigIcon, smallIcon);
}

std::unique_ptr<driver::WindowPeer> CreateWindowPeer(driver::WindowEvents& events,
                                                     const driver::WindowOptions& options,
                                                     ApplicationWindow& application) {
  return std::make_unique<NativeWindow>(events, options, application);
}

HWND NativeHandle(const driver::WindowPeer& peer) {
  const auto* ours = dynamic_cast<const NativeWindow*>(&peer);
  return ours != nullptr ? ours->Handle() : nullptr;
}

HMONITOR MonitorOf(const driver::WindowPeer& peer) {
  const auto* ours = dynamic_cast<const NativeWindow*>(&peer);
  return ours != nullptr ? ours->Monitor() : ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
}

bool GoesOnPrimary(const driver::WindowPeer& peer, const RECT& primaryWorkArea) {
  const auto* ours = dynamic_cast<const NativeWindow*>(&peer);
  return ours != nullptr && ours->GoesOnPrimary(primaryWorkArea);
}

UINT DensityOf(const driver::WindowPeer& peer) {
  const auto* ours = dynamic_cast<const NativeWindow*>(&peer);
  return ours != nullptr ? ours->Density() : DpiOf(nullptr);
}

}  // namespace vcl::win32
