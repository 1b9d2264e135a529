#pragma once
// The application's own top-level window. It is never seen (it has no
// size), but it is the one unowned window of the program, so the task bar
// and Alt+Tab show its title (the application title) and icon, while the
// program's windows, which it owns, show their own captions in their title
// bars. Minimizing the program minimizes this window, which hides the
// windows it owns; restoring it brings them back.
#include <windows.h>

#include <string>
#include <vector>

#include "vcl/driver/platform.h"

namespace vcl::win32 {

class ApplicationWindow {
 public:
  ApplicationWindow(driver::PlatformEvents& events, const std::wstring& title, HICON bigIcon, HICON smallIcon);
  ~ApplicationWindow();
  ApplicationWindow(const ApplicationWindow&) = delete;
  ApplicationWindow& operator=(const ApplicationWindow&) = delete;

  HWND Handle() const { return hwnd_; }
  // The window that the task bar's Close closes.
  void SetMainWindow(HWND main) { main_ = main; }
  HWND MainWindow() const { return main_; }

  // Puts the program's button on the task bar.
  void ShowButton();
  void Minimize(bool activate);
  bool Minimized() const { return hwnd_ != nullptr && ::IsIconic(hwnd_); }

  // The session's end, as every top-level window of the program hears it.
  LRESULT QueryEndSession();
  void EndSession();

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void ActivateLastWindow();
  void TrimSystemMenu();
  // The program's windows go and come back with this one. Windows does so
  // for owned windows by itself; Wine only for pop-up windows, so it is
  // done here as well (for what the system has hidden already, nothing).
  void HideOwnedWindows();
  void ShowOwnedWindows();
  static BOOL CALLBACK HideIfOwned(HWND hwnd, LPARAM self);

  driver::PlatformEvents& events_;
  HWND hwnd_ = nullptr;
  HWND main_ = nullptr;
  std::vector<HWND> hiddenWithMe_;
  bool menuTrimmed_ = false;
};

}  // namespace vcl::win32
