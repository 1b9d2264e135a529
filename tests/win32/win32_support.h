#pragma once
// Helpers for driving native windows from a test: pumping the thread's
// messages, acting on the next modal box from inside its own loop, reading
// a window's children, and running this test program as a child process.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace win32_test {

// Dispatches this thread's messages for about `ms` milliseconds.
void Pump(int ms = 50);
// Dispatches until `done` holds or `ms` pass; returns `done()`.
bool PumpUntil(const std::function<bool()>& done, int ms = 3000);

// Runs `action` with the next dialog-class window (#32770) that this thread
// shows, from a timer inside the box's own modal loop. A box that nobody
// acted on within a few seconds is closed, and ModalMissed() says so.
void OnNextModal(std::function<void(HWND box)> action);
bool ModalMissed();
// No box is expected any more.
void ForgetNextModal();

// A key as the keyboard sends it: WM_KEYDOWN (WM_SYSKEYDOWN with Alt)
// posted to `target`, translated into its characters by the loop.
void PostKey(HWND target, UINT vk, bool alt = false);

struct Child {
  HWND hwnd;
  std::wstring className;
  std::string text;
  LONG_PTR style;
  int id;
};
std::vector<Child> ChildrenOf(HWND parent);
std::string ClassOf(HWND hwnd);

// Runs this program again with `arguments`; returns its exit code and
// fills `output` with what it wrote to the file named by %OUTPUT% in them.
DWORD RunSelf(const std::wstring& arguments, std::string* output = nullptr, STARTUPINFOW* startup = nullptr,
              const std::function<void(const PROCESS_INFORMATION&)>& whileRunning = {});

}  // namespace win32_test
