#pragma once
// Helpers for driving native windows from a test: pumping the thread's
// messages, acting on the next modal box from inside its own loop, typing
// as the keyboard does, reading a window's children and the focus-cue state
// the program gave its windows, the names a screen reader announces, and
// running this test program as a child process.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace win32_test {

// Dispatches this thread's messages for about `ms` milliseconds.
void Pump(int ms = 50);
// Dispatches until `done` holds or `ms` pass; returns `done()`.
bool PumpUntil(const std::function<bool()>& done, int ms = 5000);
// Dispatches until the thread's queue holds nothing more to do now (every
// message posted and every key typed so far has been handled).
void PumpIdle();

// Restores the program as its task-bar button does, and dispatches until
// `shown` has held for a moment. Under Wine the window manager carries out
// a minimize some time after Windows has reported it done; when it gets to
// it only after the restore, it minimizes the program once more (and that
// can come after `shown` first held). Windows has no such lag; a person
// would press the button again, and so does this, each time. `restore`
// restores (by default ShowWindow with SW_RESTORE).
bool RestoreProgramUntil(HWND application, const std::function<bool()>& shown,
                         const std::function<void()>& restore = {});

// Runs `action` with the next modal box that this thread shows (the
// system's message box, #32770, or a dialog window of the platform layer,
// vcl.Dialog), from a timer inside the box's own modal loop. A box that
// nobody acted on within a few seconds is closed, and ModalMissed() says so.
void OnNextModal(std::function<void(HWND box)> action);
bool ModalMissed();
// No box is expected any more.
void ForgetNextModal();

// A key as the keyboard sends it: WM_KEYDOWN (WM_SYSKEYDOWN with Alt)
// posted to `target`, translated into its characters by the loop.
void PostKey(HWND target, UINT vk, bool alt = false);

// Keys as the keyboard types them, all queued at once as hardware input
// (SendInput): the window that has the focus when each is taken from the
// queue gets it. Digits, '-' and the keys named by their virtual-key code.
struct Stroke {
  UINT vk;
  bool shift = false;
};
void TypeAhead(const std::vector<Stroke>& strokes);
std::vector<Stroke> StrokesOf(const std::string& text);  // digits, '-', letters

// A click on a control as the mouse gives it: pressed and released on it
// (the control takes the focus), posted.
void PostClick(HWND control);

struct Child {
  HWND hwnd;
  std::wstring className;
  std::string text;
  LONG_PTR style;
  int id;
};
std::vector<Child> ChildrenOf(HWND parent);
std::string ClassOf(HWND hwnd);
// The first child of that class (Edit, Button, Static), of that text if given.
HWND ChildOf(HWND parent, const char* className, const char* text = nullptr);

// The focus cues (the dotted focus rectangle) of a top-level window as the
// program and the system told it through WM_CHANGEUISTATE and
// WM_UPDATEUISTATE, to it or to any of its children: what Windows shows.
// (Wine keeps no such state and always draws the cues, so the messages are
// what a test can check there.) Watches every window of this thread from
// StartWatchingFocusCues() on.
enum class Cues { NeverSet, Hidden, Shown, FromLastInput };
void StartWatchingFocusCues();
Cues FocusCuesOf(HWND top);
// Every change a window was told, in order ("set", "clear", "initialize").
std::vector<std::string> FocusCueChangesOf(HWND top);

// The name a screen reader announces for a window: its accessible
// object's (OBJID_CLIENT) name, or what stands in its place.
std::string AccessibleNameOf(HWND hwnd);

// Runs this program again with `arguments`; returns its exit code and
// fills `output` with what it wrote to the file named by %OUTPUT% in them.
DWORD RunSelf(const std::wstring& arguments, std::string* output = nullptr, STARTUPINFOW* startup = nullptr,
              const std::function<void(const PROCESS_INFORMATION&)>& whileRunning = {});

}  // namespace win32_test
