#include "vcl/win32/platform.h"

#include <cstdio>

#include "vcl/win32/accessibility.h"
#include "vcl/win32/application_window.h"
#include "vcl/win32/dpi.h"
#include "vcl/win32/error_box.h"
#include "vcl/win32/fonts.h"
#include "vcl/win32/modal.h"
#include "vcl/win32/screen.h"
#include "vcl/win32/text.h"
#include "vcl/win32/upcall.h"
#include "vcl/win32/window.h"

namespace vcl::win32 {

namespace {
HICON LoadProgramIcon(const std::string& name, int sizeMetric) {
  if (name.empty()) return nullptr;
  const int size = ::GetSystemMetrics(sizeMetric);
  return static_cast<HICON>(
      ::LoadImageW(::GetModuleHandleW(nullptr), Wide(name).c_str(), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

// The free area of the monitor that `nearWindow` is on or goes on (the
// primary one for none), in screen pixels. Asking does not make the window.
RECT MonitorWorkArea(const driver::WindowPeer* nearWindow) {
  const HMONITOR monitor = nearWindow != nullptr ? MonitorOf(*nearWindow)
                                                 : ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (::GetMonitorInfoW(monitor, &info)) return info.rcWork;
  // The screen's size only where the monitor has no answer.
  return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}
}  // namespace

driver::ShowState ShowStateFromStartup(DWORD flags, WORD showWindow) {
  if ((flags & STARTF_USESHOWWINDOW) == 0) return driver::ShowState::Normal;
  switch (showWindow) {
    case SW_SHOWMAXIMIZED: return driver::ShowState::Maximized;
    case SW_SHOWMINIMIZED: return driver::ShowState::Minimized;
    // These leave the launcher's window active.
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE: return driver::ShowState::MinimizedNoActivate;
    default: return driver::ShowState::Normal;
  }
}

Win32Platform::Win32Platform() = default;

Win32Platform::~Win32Platform() { Shutdown(); }

std::string Win32Platform::ProgramFileName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return Utf8(path);
    }
    path.resize(path.size() * 2);  // a long path: try again with room for it
  }
}

void Win32Platform::Start(driver::PlatformEvents& events, const driver::ApplicationIdentity& identity) {
  if (started_) return;
  started_ = true;
  BecomeDpiAware();
  // No InitCommonControlsEx: the program's manifest redirects the classes
  // it uses (BUTTON, EDIT, STATIC) to the common controls' version 6, whose
  // library the system loads with the first control.
  const HICON bigIcon = LoadProgramIcon(identity.icon, SM_CXICON);
  const HICON smallIcon = LoadProgramIcon(identity.icon, SM_CXSMICON);
  RegisterFormClass(bigIcon, smallIcon);
  application_ = std::make_unique<ApplicationWindow>(events, Wide(identity.title), bigIcon, smallIcon);
}

std::unique_ptr<driver::WindowPeer> Win32Platform::MakeWindow(driver::WindowEvents& events,
                                                              const driver::WindowOptions& options) {
  return CreateWindowPeer(events, options, *application_);
}

driver::ShowState Win32Platform::StartupShowState() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  ::GetStartupInfoW(&startup);
  return ShowStateFromStartup(startup.dwFlags, startup.wShowWindow);
}

driver::Size Win32Platform::MeasureText(const TFont& font, const std::string& text) {
  return win32::MeasureText(font, text, DpiOf(MainWindow()));
}

driver::Size Win32Platform::MeasureWrappedText(const TFont& font, const std::string& text, int width) {
  return win32::MeasureWrappedText(font, text, width, DpiOf(MainWindow()));
}

driver::Rect Win32Platform::WorkArea(const driver::WindowPeer* nearWindow) {
  // Under Wine every question about the monitors checks the display
  // settings with its server, a few round trips each. The primary screen's
  // free area is remembered once asked (the task-bar window's place asked
  // for it), and it is the answer for a window that goes on the primary
  // screen, as one about to be made for the first time mostly does; any
  // other window asks for its own monitor's.
  RECT area = PrimaryWorkArea();
  if (nearWindow != nullptr && !GoesOnPrimary(*nearWindow, area)) area = MonitorWorkArea(nearWindow);
  // In the design pixels the window's own place is given in.
  const UINT dpi = nearWindow != nullptr ? DensityOf(*nearWindow) : DpiOf(nullptr);
  return {Unscale(area.left, dpi), Unscale(area.top, dpi), Unscale(area.right - area.left, dpi),
          Unscale(area.bottom - area.top, dpi)};
}

void Win32Platform::RunLoop() {
  // The loop may have been told to end before it began: its WM_QUIT waits.
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // No IsDialogMessage: navigation between the controls is the core's.
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  quitRequested_ = false;
}

driver::ModalEnd Win32Platform::RunModalLoop() {
  if (ModalEndNow() == driver::ModalEnd::ApplicationEnding) return driver::ModalEnd::ApplicationEnding;
  // No IsDialogMessage here either: Tab, Enter and Escape are the core's.
  modalLoops_.push_back(false);
  const std::size_t depth = modalLoops_.size();
  driver::ModalEnd end = driver::ModalEnd::Closed;
  MSG msg;
  while (!modalLoops_[depth - 1]) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      // The loop was told to end: the WM_QUIT goes back for the loops
      // around this one, down to the main loop.
      if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
      end = driver::ModalEnd::ApplicationEnding;
      break;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  modalLoops_.resize(depth - 1);
  return end;
}

void Win32Platform::EndModalLoop() {
  // The innermost loop ends once the message it is handling has been
  // handled; called from outside any message, it is woken up for it.
  if (modalLoops_.empty()) return;
  modalLoops_.back() = true;
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0);
}

void Win32Platform::QuitLoop() {
  // Every modal loop running inside the main one ends at WM_QUIT and posts
  // it again, so it reaches the main loop.
  quitRequested_ = true;
  ::PostQuitMessage(0);
}

driver::ModalEnd Win32Platform::ModalEndNow() const {
  return quitRequested_ || QuitPending() ? driver::ModalEnd::ApplicationEnding : driver::ModalEnd::Closed;
}

HWND Win32Platform::MainWindow() const { return application_ != nullptr ? application_->MainWindow() : nullptr; }

HWND Win32Platform::ApplicationHandleForTests() const {
  return application_ != nullptr ? application_->Handle() : nullptr;
}

std::unique_ptr<driver::ErrorBoxMeasures> Win32Platform::MeasureErrorBox(const driver::ErrorBoxContent& box) {
  return win32::MeasureErrorBox(box);
}

driver::ModalEnd Win32Platform::ShowErrorBox(const driver::ErrorBoxContent& box) {
  if (ModalEndNow() == driver::ModalEnd::ApplicationEnding) return driver::ModalEnd::ApplicationEnding;
  win32::ShowErrorBox(box);
  return ModalEndNow();
}

void Win32Platform::Shutdown() noexcept {
  if (!started_ || shutDown_) return;
  shutDown_ = true;
  // From inside a window procedure (the session's end, a click that ends
  // the program) the windows stay as they are: the process ends next, and
  // a window must not go while its own procedure still runs.
  if (UpcallScope::Active()) {
    (void)application_.release();
    return;
  }
  application_.reset();
  EndAccessibility();
}

// The process ends without running static destructors: everything of the
// program is released by then. C's stdio (which std::cout and std::cerr
// write through) is flushed first.
[[noreturn]] void Win32Platform::EndProcess(int code) {
  std::fflush(nullptr);
  ::ExitProcess(static_cast<UINT>(code));
}

}  // namespace vcl::win32
