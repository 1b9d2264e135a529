#include "vcl/win32/application_window.h"

#include "vcl/win32/accessibility.h"
#include "vcl/win32/screen.h"
#include "vcl/win32/upcall.h"
#include "vcl/win32/window_class.h"
#include "vcl/win32/window_table.h"

namespace vcl::win32 {

namespace {
constexpr wchar_t kClassName[] = L"vcl.Application";
// Posted to itself: hand the activation on to the window the user last had.
constexpr UINT kActivateLastWindow = WM_APP + 1;
bool sessionEnding = false;
}  // namespace

ApplicationWindow::ApplicationWindow(driver::PlatformEvents& events, const std::wstring& title, HICON bigIcon,
                                     HICON smallIcon)
    : events_(events) {
  // No pointer is ever over it: no cursor (under Wine loading the arrow asks
  // its server for the display settings once more).
  RegisterWindowClassOnce(kClassName, WindowProc, 0, bigIcon, smallIcon, WithCursor::No);
  // A caption and a system menu with Minimize, so that the task bar offers
  // what it offers for any program; no size, so nothing of it is ever seen.
  // In the middle of the primary screen's free area, which the first
  // window's placing asks for next.
  const RECT area = PrimaryWorkArea();
  const int x = area.left + (area.right - area.left) / 2;
  const int y = area.top + (area.bottom - area.top) / 2;
  hwnd_ = ::CreateWindowExW(0, kClassName, title.c_str(),
                            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS, x, y, 0, 0,
                            nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
  // The icons are its class's (the task bar and Alt+Tab take those when the
  // window has none of its own): no WM_SETICON, which under Wine converts
  // both pictures for the X window once more, each time.
}

void ApplicationWindow::TrimSystemMenu() {
  // Nothing that the system menu offers for a window's size applies. Done
  // when the menu is first opened: a window's own copy of the system menu
  // is made from the system's resources, work that no start has to wait for.
  if (menuTrimmed_) return;
  menuTrimmed_ = true;
  if (HMENU menu = ::GetSystemMenu(hwnd_, FALSE)) {
    ::DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    ::DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
  }
}

ApplicationWindow::~ApplicationWindow() {
  if (hwnd_ == nullptr) return;
  WindowTable<ApplicationWindow>::Remove(hwnd_);
  ::DestroyWindow(hwnd_);
}

void ApplicationWindow::ShowButton() {
  if (hwnd_ == nullptr || ::IsWindowVisible(hwnd_)) return;
  ::SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

void ApplicationWindow::Minimize(bool activate) {
  if (hwnd_ == nullptr) return;
  ShowButton();
  ::ShowWindow(hwnd_, activate ? SW_SHOWMINIMIZED : SW_SHOWMINNOACTIVE);
}

LRESULT ApplicationWindow::QueryEndSession() {
  UpcallScope scope;
  return events_.NativeQueryEndSession() ? TRUE : FALSE;
}

void ApplicationWindow::EndSession() {
  // Every top-level window hears the end; the first one ends the process.
  if (sessionEnding) return;
  sessionEnding = true;
  UpcallScope scope;
  events_.NativeEndSession();
}

void ApplicationWindow::ActivateLastWindow() {
  const HWND last = ::GetLastActivePopup(hwnd_);
  HWND target = last != nullptr && last != hwnd_ ? last : main_;
  // A window under a modal one passes the activation on to the modal
  // window it owns, as a click on it does.
  for (int depth = 0; target != nullptr && !::IsWindowEnabled(target) && depth < 8; ++depth) {
    const HWND popup = ::GetLastActivePopup(target);
    if (popup == nullptr || popup == target) break;
    target = popup;
  }
  if (target != nullptr && ::IsWindowVisible(target) && ::IsWindowEnabled(target)) ::SetActiveWindow(target);
}

BOOL CALLBACK ApplicationWindow::HideIfOwned(HWND hwnd, LPARAM self) {
  auto* application = reinterpret_cast<ApplicationWindow*>(self);
  if (::GetWindow(hwnd, GW_OWNER) == application->hwnd_ && ::IsWindowVisible(hwnd)) {
    ::ShowWindow(hwnd, SW_HIDE);
    application->hiddenWithMe_.push_back(hwnd);
  }
  return TRUE;
}

void ApplicationWindow::HideOwnedWindows() {
  ::EnumThreadWindows(::GetCurrentThreadId(), HideIfOwned, reinterpret_cast<LPARAM>(this));
}

void ApplicationWindow::ShowOwnedWindows() {
  std::vector<HWND> windows;
  windows.swap(hiddenWithMe_);
  for (HWND hwnd : windows)
    if (::IsWindow(hwnd)) ::ShowWindow(hwnd, SW_SHOWNA);
}

LRESULT CALLBACK ApplicationWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* creating = static_cast<ApplicationWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    creating->hwnd_ = hwnd;
    WindowTable<ApplicationWindow>::Add(hwnd, creating);
  }
  auto* self = WindowTable<ApplicationWindow>::Find(hwnd);
  if (message == WM_NCDESTROY) WindowTable<ApplicationWindow>::Remove(hwnd);
  if (self == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  return self->OnMessage(message, wParam, lParam);
}

LRESULT ApplicationWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      // Activated from the task bar or by Alt+Tab: the user means the
      // window they were working in.
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) ::PostMessageW(hwnd_, kActivateLastWindow, 0, 0);
      return 0;
    case kActivateLastWindow:
      if (!Minimized() && ::GetActiveWindow() == hwnd_) ActivateLastWindow();
      return 0;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) {
        HideOwnedWindows();
      } else if (!hiddenWithMe_.empty()) {
        ShowOwnedWindows();
      }
      break;
    case WM_SYSCOMMAND:
      // Minimized from the task bar's menu (or, under Wine, by the window
      // manager): the system's own minimize would first hide the windows it
      // owns behind our back, and a restore by ShowWindow never brings those
      // back. Minimized here, they go and come back with it (WM_SIZE).
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        ::ShowWindow(hwnd_, SW_MINIMIZE);
        return 0;
      }
      break;
    case WM_CLOSE:
      // The task bar's Close closes the main window, which asks first.
      if (main_ != nullptr) ::SendMessageW(main_, WM_CLOSE, 0, 0);
      return 0;
    case WM_GETOBJECT: ClientAsks(); break;
    case WM_INITMENU: TrimSystemMenu(); break;
    case WM_QUERYENDSESSION: return QueryEndSession();
    case WM_ENDSESSION:
      if (wParam != FALSE) EndSession();
      return 0;
    default: break;
  }
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace vcl::win32
