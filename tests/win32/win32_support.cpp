/*
 * Drives native windows from a test on the calling thread: runs its message loop, injects input,
 * reads window state and starts the same executable as a child process. OnNextModal arms a thread
 * timer whose callback looks for a box and hands it to the stored action, so it depends on some
 * loop, usually the box's own, dispatching messages. StartWatchingFocusCues installs a hook that
 * files cue messages under their top-level window, and the query functions read that record. The
 * modal and cue state is shared without locks, so one thread has to make these calls.
 */
#include "win32_support.h"

#include <oleacc.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "vcl/win32/text.h"

namespace win32_test {

namespace {
std::function<void(HWND)> pendingAction;
DWORD modalStarted = 0;
// Zero means no timer is armed. With no window to own it, the timer can be stopped only through
// the id SetTimer returned.
UINT_PTR modalTimer = 0;
bool missed = false;

bool IsModalBox(HWND hwnd) {
  const std::string cls = ClassOf(hwnd);
  return ::IsWindowVisible(hwnd) && (cls == "#32770" || cls == "vcl.Dialog");
}

// Returning FALSE ends the enumeration, so the first match wins. Without a match the result is
// left untouched, which is why the caller starts it at null.
BOOL CALLBACK FindModal(HWND hwnd, LPARAM result) {
  if (IsModalBox(hwnd)) {
    *reinterpret_cast<HWND*>(result) = hwnd;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK ModalTimer(HWND, UINT, UINT_PTR, DWORD) {
  HWND box = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindModal, reinterpret_cast<LPARAM>(&box));
  if (box == nullptr) {
    // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFF00 to 0x00000100
    // gives 512 ms. Until ten seconds have passed the timer stays armed and looks again.
    if (::GetTickCount() - modalStarted < 10000) return;
    ::KillTimer(nullptr, modalTimer);
    modalTimer = 0;
    missed = true;
    pendingAction = nullptr;
    return;
  }
  ::KillTimer(nullptr, modalTimer);
  modalTimer = 0;
  // Timer and action are cleared before the call because the action may arm OnNextModal for a
  // further box, or run a nested loop. Clearing them afterwards would wipe out that new request.
  auto action = std::move(pendingAction);
  pendingAction = nullptr;
  if (action) action(box);
}

// ---- focus cues ----

struct CueState {
  Cues cues = Cues::NeverSet;
  std::vector<std::string> changes;
};
std::map<HWND, CueState>& CueStates() {
  static std::map<HWND, CueState> states;
  return states;
}
HHOOK cueHook = nullptr;

void NoteCueChange(HWND hwnd, WPARAM wParam) {
  // The high word says which cues a message concerns; one that is only about keyboard underlines
  // is ignored.
  if ((HIWORD(wParam) & UISF_HIDEFOCUS) == 0) return;
  const HWND top = ::GetAncestor(hwnd, GA_ROOT);
  // A message to a child counts for its top-level window. Windows passes such messages between
  // parents and children, so one change can add several entries to the list.
  CueState& state = CueStates()[top != nullptr ? top : hwnd];
  switch (LOWORD(wParam)) {
    case UIS_SET:
      state.cues = Cues::Hidden;
      state.changes.push_back("set");
      break;
    case UIS_CLEAR:
      state.cues = Cues::Shown;
      state.changes.push_back("clear");
      break;
    case UIS_INITIALIZE:
      state.cues = Cues::FromLastInput;
      state.changes.push_back("initialize");
      break;
    default: break;
  }
}

LRESULT CALLBACK CueHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (sent->message == WM_CHANGEUISTATE || sent->message == WM_UPDATEUISTATE) NoteCueChange(sent->hwnd, sent->wParam);
  }
  return ::CallNextHookEx(cueHook, code, wParam, lParam);
}

INPUT KeyInput(UINT vk, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = static_cast<WORD>(vk);
  input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}
}  // namespace

void Pump(int ms) {
  const DWORD start = ::GetTickCount();
  MSG msg;
  // The test comes last, so even Pump(0) empties the queue once.
  do {
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // The quit message has been taken off the queue, so it is posted again for the outer loop to
      // end on.
      if (msg.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  } while (static_cast<int>(::GetTickCount() - start) < ms);
}

bool PumpUntil(const std::function<bool()>& done, int ms) {
  const DWORD start = ::GetTickCount();
  // The condition is checked before the time, so one that already holds succeeds without
  // dispatching anything, even with ms at 0.
  while (!done()) {
    if (static_cast<int>(::GetTickCount() - start) >= ms) return false;
    Pump(10);
  }
  return true;
}

bool RestoreProgramUntil(HWND application, const std::function<bool()>& shown,
                         const std::function<void()>& restoreBy) {
  constexpr DWORD kHeld = 300;
  const auto restore = [&] {
    if (restoreBy) {
      restoreBy();
    } else {
      ::ShowWindow(application, SW_RESTORE);
    }
  };
  restore();
  DWORD shownSince = 0;
  bool shownNow = false;
  return PumpUntil(
      [&] {
        if (::IsIconic(application)) restore();
        if (::IsIconic(application) || !shown()) {
          shownNow = false;
          return false;
        }
        // The clock starts when the condition turns true and starts afresh after each lapse. If it
        // holds at 1000, fails at 1200 and holds again from 1250, success comes no earlier than
        // 1550.
        if (!shownNow) shownSince = ::GetTickCount();
        shownNow = true;
        return ::GetTickCount() - shownSince >= kHeld;
      },
      10000);
}

void PumpIdle() {
  MSG msg;
  for (;;) {
    bool handled = false;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      handled = true;
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    // The high word lists what is in the queue now. Handling a message may post others, so only a
    // pass that handled nothing and leaves this word zero ends the loop.
    if (!handled && HIWORD(::GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE)) == 0) return;
  }
}

// Call this before the code that opens the box, since that code normally returns only once the box
// is closed.
void OnNextModal(std::function<void(HWND box)> action) {
  pendingAction = std::move(action);
  modalStarted = ::GetTickCount();
  missed = false;
  modalTimer = ::SetTimer(nullptr, 0, 30, ModalTimer);
}

bool ModalMissed() { return missed; }

void ForgetNextModal() {
  if (modalTimer != 0) ::KillTimer(nullptr, modalTimer);
  modalTimer = 0;
  pendingAction = nullptr;
}

void PostKey(HWND target, UINT vk, bool alt) {
  const UINT scan = ::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
  // The low word is the repeat count and the scan code starts at bit 16, so scan code 0x1C gives
  // 0x001C0001. Bit 29 marks Alt as held; the key-up message adds bits 30 and 31 for a key that
  // was down and is being released.
  LPARAM lParam = 1 | (static_cast<LPARAM>(scan) << 16);
  if (alt) lParam |= (1 << 29);
  ::PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lParam);
  ::PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, vk, lParam | (1u << 30) | (1u << 31));
}

void TypeAhead(const std::vector<Stroke>& strokes) {
  std::vector<INPUT> inputs;
  for (const Stroke& s : strokes) {
    // Shift is pressed and released around its own key, so a shifted stroke makes four events and
    // the next stroke starts unshifted.
    if (s.shift) inputs.push_back(KeyInput(VK_SHIFT, false));
    inputs.push_back(KeyInput(s.vk, false));
    inputs.push_back(KeyInput(s.vk, true));
    if (s.shift) inputs.push_back(KeyInput(VK_SHIFT, true));
  }
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

std::vector<Stroke> StrokesOf(const std::string& text) {
  std::vector<Stroke> strokes;
  for (char c : text) {
    if (c == '-') {
      strokes.push_back({VK_OEM_MINUS});
    } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
      strokes.push_back({static_cast<UINT>(c)});
    } else if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
      // Virtual-key codes of letters equal their upper-case ASCII codes: 'a' gives 0x41 without
      // Shift, 'A' gives 0x41 with it. Characters outside the three branches are dropped.
      strokes.push_back({static_cast<UINT>(std::toupper(static_cast<unsigned char>(c))),
                         std::isupper(static_cast<unsigned char>(c)) != 0});
    }
  }
  return strokes;
}

// Posted rather than sent, so the caller is not held up when the click opens a modal box.
void PostClick(HWND control) { ::PostMessageW(control, BM_CLICK, 0, 0); }

std::string ClassOf(HWND hwnd) {
  wchar_t name[256] = {};
  ::GetClassNameW(hwnd, name, 256);
  return vcl::win32::Utf8(name);
}

std::string AccessibleNameOf(HWND hwnd) {
  IAccessible* accessible = nullptr;
  if (FAILED(::AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, IID_IAccessible,
                                          reinterpret_cast<void**>(&accessible))))
    return "<no accessible object>";
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::string result = "<no name>";
  // A call can succeed and still give no name, hence the null check. The returned string belongs
  // to the caller, who frees it.
  if (SUCCEEDED(accessible->get_accName(self, &name)) && name != nullptr) {
    result = vcl::win32::Utf8(name);
    ::SysFreeString(name);
  }
  accessible->Release();
  return result;
}

std::vector<Child> ChildrenOf(HWND parent) {
  std::vector<Child> children;
  // Visits direct children only, in Z order from the top.
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[256] = {};
    ::GetClassNameW(child, name, 256);
    children.push_back({child, name, vcl::win32::WindowText(child), ::GetWindowLongPtrW(child, GWL_STYLE),
                        ::GetDlgCtrlID(child)});
  }
  return children;
}

HWND ChildOf(HWND parent, const char* className, const char* text) {
  for (const Child& child : ChildrenOf(parent)) {
    // Window class names ignore case, so "edit" finds "Edit"; the text must match exactly.
    if (::_stricmp(vcl::win32::Utf8(child.className).c_str(), className) != 0) continue;
    if (text == nullptr || child.text == text) return child.hwnd;
  }
  return nullptr;
}

void StartWatchingFocusCues() {
  if (cueHook == nullptr) cueHook = ::SetWindowsHookExW(WH_CALLWNDPROC, CueHook, nullptr, ::GetCurrentThreadId());
}

Cues FocusCuesOf(HWND top) {
  // Looks up with find, so asking about an unknown window adds no entry for it.
  const auto& states = CueStates();
  const auto it = states.find(top);
  return it != states.end() ? it->second.cues : Cues::NeverSet;
}

std::vector<std::string> FocusCueChangesOf(HWND top) {
  const auto& states = CueStates();
  const auto it = states.find(top);
  return it != states.end() ? it->second.changes : std::vector<std::string>{};
}

DWORD RunSelf(const std::wstring& arguments, std::string* output, STARTUPINFOW* startup,
              const std::function<void(const PROCESS_INFORMATION&)>& whileRunning) {
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  wchar_t file[MAX_PATH] = {};
  ::GetTempFileNameW(temp, L"mmt", 0, file);
  std::wstring args = arguments;
  // Eight is the length of the placeholder, and only its first occurrence is replaced.
  if (const auto at = args.find(L"%OUTPUT%"); at != std::wstring::npos) args.replace(at, 8, file);
  std::wstring command = L"\"" + std::wstring(self) + L"\" " + args;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  // The caller's structure replaces the default whole, so it must have its own cb set.
  if (startup != nullptr) si = *startup;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 0xFFFFFFFF;
  // Runs before the wait, so the twenty seconds start only when this callback returns.
  if (whileRunning) whileRunning(pi);
  ::WaitForSingleObject(pi.hProcess, 20000);
  DWORD code = 0xFFFFFFFE;
  ::GetExitCodeProcess(pi.hProcess, &code);
  if (code == STILL_ACTIVE) ::TerminateProcess(pi.hProcess, 0xFFFFFFFD);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  if (output != nullptr) {
    std::ifstream in(vcl::win32::Utf8(file), std::ios::binary);
    *output = std::string(std::istreambuf_iterator<char>(in), {});
  }
  ::DeleteFileW(file);
  return code;
}

}  // namespace win32_test
