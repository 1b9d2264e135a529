// The user and the window system for the Windows backend: keys and clicks
// posted to the windows as the keyboard and the mouse give them, and the
// thread's messages pumped as a loop would.
#include <windows.h>
#include <oleacc.h>

#include <list>
#include <map>

#include "tests/contract/native_user.h"
#include "tests/win32/win32_support.h"
#include "vcl/win32/controls.h"
#include "vcl/win32/dpi.h"
#include "vcl/win32/text.h"
#include "vcl/win32/window.h"

namespace contract {
namespace {

std::map<UINT_PTR, std::function<void()>> timed;

void CALLBACK RunTimed(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  const auto it = timed.find(id);
  if (it == timed.end()) return;
  std::function<void()> action = std::move(it->second);
  timed.erase(it);
  action();
}

HWND BoxShown() {
  struct Search {
    HWND found = nullptr;
  } search;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM data) -> BOOL {
        wchar_t cls[32] = {};
        ::GetClassNameW(hwnd, cls, 32);
        if (std::wstring(cls) == L"#32770" && ::IsWindowVisible(hwnd)) {
          reinterpret_cast<Search*>(data)->found = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class Win32User final : public NativeUser {
 public:
  bool WaitUntil(const std::function<bool()>& done) override { return win32_test::PumpUntil(done); }
  void Settle() override { win32_test::PumpIdle(); }

  void TypeKey(vcl::driver::WindowPeer& window, UserKey key) override {
    const HWND target = KeyTarget(window);
    UINT vk = 0;
    switch (key) {
      case UserKey::Tab: vk = VK_TAB; break;
      case UserKey::Return: vk = VK_RETURN; break;
      case UserKey::KeypadEnter: {
        // The same key code as Return, with the extended-key flag.
        const LPARAM lParam = 1 | (0x1C << 16) | (1 << 24);
        ::PostMessageW(target, WM_KEYDOWN, VK_RETURN, lParam);
        ::PostMessageW(target, WM_KEYUP, VK_RETURN, lParam | (1u << 30) | (1u << 31));
        win32_test::PumpIdle();
        return;
      }
      case UserKey::Escape: vk = VK_ESCAPE; break;
      case UserKey::Left: vk = VK_LEFT; break;
      case UserKey::Up: vk = VK_UP; break;
      case UserKey::Right: vk = VK_RIGHT; break;
      case UserKey::Down: vk = VK_DOWN; break;
      case UserKey::Space: vk = VK_SPACE; break;
      case UserKey::F2: vk = VK_F2; break;
    }
    win32_test::PostKey(target, vk);
    // The characters a posted key makes are posted behind whatever was
    // queued after it; a keyboard's come first. So each key is handled
    // before the next is given.
    win32_test::PumpIdle();
  }

  void TypeText(vcl::driver::WindowPeer& window, const std::string& text) override {
    for (const char c : text) {
      UINT vk = static_cast<unsigned char>(c);
      if (c == '-') vk = VK_OEM_MINUS;
      if (c >= 'a' && c <= 'z') vk = 'A' + (c - 'a');
      win32_test::PostKey(KeyTarget(window), vk);
      win32_test::PumpIdle();
    }
  }

  void Click(vcl::driver::ControlPeer& control) override {
    const HWND hwnd = HandleOf(control);
    // The mouse reaches no window that is disabled (under a modal one).
    if (!::IsWindowEnabled(::GetAncestor(hwnd, GA_ROOT))) return;
    wchar_t cls[32] = {};
    ::GetClassNameW(hwnd, cls, 32);
    if (::_wcsicmp(cls, L"Button") == 0) {
      win32_test::PostClick(hwnd);
      return;
    }
    RECT rc{};
    ::GetClientRect(hwnd, &rc);
    const LPARAM at = MAKELPARAM(rc.right / 2, rc.bottom / 2);
    ::PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
  }

  void CloseBox(vcl::driver::WindowPeer& window) override {
    ::PostMessageW(vcl::win32::NativeHandle(window), WM_SYSCOMMAND, SC_CLOSE, 0);
  }

  void After(int ms, std::function<void()> action) override {
    const UINT_PTR id = ::SetTimer(nullptr, 0, ms > 0 ? ms : USER_TIMER_MINIMUM, RunTimed);
    timed[id] = std::move(action);
  }

  void OnNextBox(std::function<void()> action) override {
    win32_test::OnNextModal([action = std::move(action)](HWND) { action(); });
  }

  void CloseBoxShown() override {
    if (HWND box = BoxShown()) ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  }

  vcl::driver::Size BoxShownSize() override {
    const HWND box = BoxShown();
    RECT outer{};
    if (box == nullptr || !::GetWindowRect(box, &outer)) return {};
    const UINT dpi = vcl::win32::DpiOf(box);
    return {vcl::win32::Unscale(outer.right - outer.left, dpi), vcl::win32::Unscale(outer.bottom - outer.top, dpi)};
  }

  void CancelPending() override {
    for (const auto& [id, action] : timed) ::KillTimer(nullptr, id);
    timed.clear();
    win32_test::ForgetNextModal();
  }

  vcl::driver::Rect ClientArea(vcl::driver::WindowPeer& window) override {
    const HWND hwnd = vcl::win32::NativeHandle(window);
    RECT client{};
    ::GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ::ClientToScreen(hwnd, &origin);
    return {origin.x, origin.y, client.right, client.bottom};
  }

  bool FocusCuesShown(vcl::driver::WindowPeer& window) override {
    return win32_test::FocusCuesOf(vcl::win32::NativeHandle(window)) == win32_test::Cues::Shown;
  }

  ScrollBars ScrollBarsShown(vcl::driver::WindowPeer& window) override {
    const LONG_PTR style = ::GetWindowLongPtrW(vcl::win32::NativeHandle(window), GWL_STYLE);
    return {(style & WS_HSCROLL) != 0, (style & WS_VSCROLL) != 0};
  }

  // The client area leaves the scroll bars out already.
  vcl::driver::Rect ContentView(vcl::driver::WindowPeer& window) override {
    const HWND hwnd = vcl::win32::NativeHandle(window);
    RECT client{};
    ::GetClientRect(hwnd, &client);
    return Unscaled(client, vcl::win32::DpiOf(hwnd));
  }

  vcl::driver::Rect ShownAt(vcl::driver::ControlPeer& control) override {
    const HWND hwnd = HandleOf(control);
    RECT rect{};
    ::GetWindowRect(hwnd, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
    return Unscaled(rect, vcl::win32::DpiOf(hwnd));
  }

  std::string AccessibleName(vcl::driver::ControlPeer& control) override {
    return win32_test::AccessibleNameOf(HandleOf(control));
  }

  // The system's own rule: a control is named after the static text just
  // before it in z-order.
  bool NamedBy(vcl::driver::ControlPeer& control, vcl::driver::ControlPeer& label) override {
    return ::GetWindow(HandleOf(control), GW_HWNDPREV) == HandleOf(label);
  }

 private:
  static HWND HandleOf(vcl::driver::ControlPeer& control) {
    return static_cast<vcl::win32::NativeControl&>(control).Window();
  }
  static vcl::driver::Rect Unscaled(const RECT& rect, UINT dpi) {
    return {vcl::win32::Unscale(rect.left, dpi), vcl::win32::Unscale(rect.top, dpi),
            vcl::win32::Unscale(rect.right - rect.left, dpi), vcl::win32::Unscale(rect.bottom - rect.top, dpi)};
  }

  // The window's focused control when the keyboard focus is in it, else the window.
  // The window's focused control when the keyboard focus is in it, else
  // the control that had it last (a window under a modal one keeps its
  // focus control, and typing reaches it there), else the window.
  HWND KeyTarget(vcl::driver::WindowPeer& window) {
    const HWND hwnd = vcl::win32::NativeHandle(window);
    const HWND focus = ::GetFocus();
    if (focus != nullptr && ::IsChild(hwnd, focus)) lastFocus_[hwnd] = focus;
    const auto last = lastFocus_.find(hwnd);
    if (last != lastFocus_.end() && ::IsWindow(last->second) && ::IsChild(hwnd, last->second)) return last->second;
    return hwnd;
  }
  std::map<HWND, HWND> lastFocus_;
};

}  // namespace

std::unique_ptr<NativeUser> MakeNativeUser(vcl::driver::Platform&) {
  // Windows' default: focus cues only once the keyboard is used (Wine
  // shows them always unless asked).
  ::SystemParametersInfoW(SPI_SETKEYBOARDCUES, 0, nullptr, 0);
  win32_test::StartWatchingFocusCues();
  return std::make_unique<Win32User>();
}

}  // namespace contract
