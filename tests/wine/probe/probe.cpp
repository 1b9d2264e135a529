// A small console program that looks at another program's windows from the
// outside, for the end-to-end tests under Wine: it finds windows, prints
// their texts, rectangles and states, the keyboard focus, the texts of a
// message box (which Wine's box does not copy on Ctrl+C), and sends what
// Windows sends at log-off. It only reads, except for the commands that
// say they send something.
//
//   probe find [FILTER]                matching top-level windows, one handle a line
//   probe wait [FILTER] [--timeout MS] waits for a visible match, prints its handle
//   probe gone HWND [--timeout MS]     waits until HWND is destroyed or hidden
//   probe info HWND                    facts about HWND, key=value a line (texts,
//                                      states, rectangles, owner, task-bar text,
//                                      density and awareness of it)
//   probe children HWND                a line a descendant: handle class id left top
//                                      width height (in HWND's client area) visible
//                                      enabled text
//   probe focus HWND                   the keyboard focus of HWND's thread
//   probe box HWND                     a dialog's caption, its static texts, its buttons
//   probe closebox HWND                the screen point in the middle of HWND's close box
//   probe close HWND                   posts WM_CLOSE
//   probe sysclose HWND                posts WM_SYSCOMMAND SC_CLOSE (the system menu's Close)
//   probe click HWND                   sends BM_CLICK (what UI Automation's Invoke does to
//                                      a button) and waits until it has been handled; exits 1
//                                      when that takes longer than 10 s (it opened a box)
//   probe start --show STATE PROGRAM   starts PROGRAM as a shortcut with that run state
//                                      does (STARTUPINFO: max, min, minnoactive, normal),
//                                      waits for it and exits with its exit code
//   probe endsession [FILTER]          log-off: WM_QUERYENDSESSION to every matching
//                                      window, then WM_ENDSESSION with the joint answer
//   probe run COMMAND_LINE             starts a program with exactly this command line
//                                      (as a person types it: an installer's /D=folder
//                                      with spaces is not quoted), waits for it and
//                                      exits with its exit code
//   probe regvalue KEY NAME            a registry value (HKLM\... or HKCU\..., the 64-bit
//                                      view), as text (a number in decimal, a list's strings
//                                      with | between them); exits 1
//                                      when there is none
//   probe version FILE                 FILE's version information, name=value a line,
//                                      first Translation: its blocks (041504b0 ...)
//   probe icons FILE FOLDER            writes the images of FILE's first icon into
//                                      FOLDER as icon-1.bin, icon-2.bin, ... (each
//                                      RT_ICON resource whole), a line each:
//                                      "icon-1.bin 16x16 bpp=32 bytes=N declared=N
//                                      loads=1 chosen=1": the directory's size and
//                                      bits per pixel, the resource's size and the
//                                      one the directory gives, whether Windows
//                                      makes an icon of that size from it and picks
//                                      it from the directory for that size
//   probe memory PID                   the working set of process PID, in KiB
//   probe workarea HWND                the work area of HWND's monitor: left top width
//                                      height, then the screen's dots per inch
//
// The probe is aware of each monitor's density, as the program is: what it
// prints is in the screen's pixels, whatever the density.
//
//   FILTER: --pid N  --exe FILE.EXE  --class NAME  --title TEXT  --visible
//
// Exit codes: 0 done, 1 what was asked for did not happen (timed out, a
// window said no), 2 bad use.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <psapi.h>

#include <fstream>

#include "file_facts.h"
#include "probe_output.h"
#include "window_facts.h"

namespace probe {
namespace {

struct Arguments {
  WindowFilter filter;
  DWORD timeoutMs = 30000;
  std::wstring show;  // start: the run state
  std::vector<std::string> words;  // what is left: the command and its handle
};

[[noreturn]] void Usage(const std::string& why) {
  PrintError(why + " (see the head of probe.cpp for the commands)");
  std::exit(2);
}

Arguments Parse(int argc, wchar_t** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    auto value = [&]() -> std::wstring {
      if (i + 1 >= argc) Usage(Utf8(arg) + " needs a value");
      return argv[++i];
    };
    if (arg == L"--pid") {
      args.filter.pid = static_cast<DWORD>(std::wcstoul(value().c_str(), nullptr, 0));
    } else if (arg == L"--exe") {
      args.filter.exe = value();
    } else if (arg == L"--class") {
      args.filter.className = value();
    } else if (arg == L"--title") {
      args.filter.title = value();
    } else if (arg == L"--visible") {
      args.filter.visibleOnly = true;
    } else if (arg == L"--show") {
      args.show = value();
    } else if (arg == L"--timeout") {
      args.timeoutMs = static_cast<DWORD>(std::wcstoul(value().c_str(), nullptr, 10));
    } else {
      args.words.push_back(Utf8(arg));
    }
  }
  if (args.words.empty()) Usage("no command");
  return args;
}

// The command's word `i` (the command itself is word 0); bad use without it.
const std::string& Word(const Arguments& args, size_t i, const char* what) {
  if (args.words.size() <= i) Usage(args.words[0] + " needs " + what);
  return args.words[i];
}

HWND WindowArgument(const Arguments& args) {
  HWND window = HandleFrom(Word(args, 1, "a window handle").c_str());
  if (!IsWindow(window)) {
    PrintError("no window " + args.words[1]);
    std::exit(1);
  }
  return window;
}

// A call of the system that failed: says which and why; exit code 1.
int Failed(const char* call) {
  PrintError(std::string(call) + " failed, error " + std::to_string(GetLastError()));
  return 1;
}

std::string Flag(BOOL value) { return value ? "1" : "0"; }

std::string Numbers(std::initializer_list<long> values) {
  std::string text;
  for (long v : values) text += (text.empty() ? "" : " ") + std::to_string(v);
  return text;
}

// Polls, because a window of another process announces nothing to us.
template <class Condition>
bool WaitFor(DWORD timeoutMs, Condition done) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    if (done()) return true;
    if (GetTickCount64() >= end) return false;
    Sleep(20);
  }
}

int Find(const Arguments& args) {
  for (HWND window : TopLevelWindows(args.filter)) Print(HandleText(window));
  return 0;
}

int Wait(Arguments args) {
  args.filter.visibleOnly = true;
  HWND found = nullptr;
  if (!WaitFor(args.timeoutMs, [&] {
        const auto windows = TopLevelWindows(args.filter);
        if (!windows.empty()) found = windows.front();
        return found != nullptr;
      })) {
    PrintError("no such visible window within " + std::to_string(args.timeoutMs) + " ms");
    return 1;
  }
  Print(HandleText(found));
  return 0;
}

int Gone(const Arguments& args) {
  HWND window = HandleFrom(Word(args, 1, "a window handle").c_str());
  if (!WaitFor(args.timeoutMs, [&] { return !IsWindow(window) || !IsWindowVisible(window); })) {
    PrintError("window " + args.words[1] + " is still there");
    return 1;
  }
  return 0;
}

int Info(const Arguments& args) {
  HWND window = WindowArgument(args);
  RECT outer{}, client{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  HWND owner = GetWindow(window, GW_OWNER);
  const DWORD pid = ProcessOf(window);
  Print("hwnd=" + HandleText(window));
  Print("pid=" + std::to_string(pid));
  Print("exe=" + Escaped(ExeOf(pid)));
  Print("class=" + Escaped(ClassOf(window)));
  Print("text=" + Escaped(TextOf(window)));
  Print("visible=" + Flag(IsWindowVisible(window)));
  Print("enabled=" + Flag(IsWindowEnabled(window)));
  Print("minimized=" + Flag(IsIconic(window)));
  Print("maximized=" + Flag(IsZoomed(window)));
  Print("foreground=" + Flag(GetForegroundWindow() == window));
  Print("window=" + Numbers({outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top}));
  Print("client=" + Numbers({client.right, client.bottom}));
  Print("client_origin=" + Numbers({origin.x, origin.y}));
  Print("style=" + HandleText(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(
                              static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE))))));
  Print("owner=" + (owner != nullptr ? HandleText(owner) : std::string("0")));
  // The density the window is laid out for, and what it is aware of
  // (0 nothing: the system scales it; 1 the system's; 2 its monitor's).
  Print("dpi=" + std::to_string(GetDpiForWindow(window)));
  Print("dpi_awareness=" + std::to_string(static_cast<int>(
                               GetAwarenessFromDpiAwarenessContext(GetWindowDpiAwarenessContext(window)))));
  // The task bar names a window's button after the last owner of its
  // chain, when it has one.
  HWND root_owner = window;
  while (HWND next = GetWindow(root_owner, GW_OWNER)) root_owner = next;
  Print("taskbar_text=" + Escaped(TextOf(root_owner)));
  return 0;
}

int Children(const Arguments& args) {
  HWND window = WindowArgument(args);
  for (HWND child : Descendants(window)) {
    const RECT r = RectIn(child, window);
    Print(HandleText(child) + " " + Escaped(ClassOf(child)) + " " + std::to_string(GetDlgCtrlID(child)) + " " +
          Numbers({r.left, r.top, r.right - r.left, r.bottom - r.top}) + " " + Flag(IsWindowVisible(child)) +
          " " + Flag(IsWindowEnabled(child)) + " " + Escaped(TextOf(child)));
  }
  return 0;
}

int Focus(const Arguments& args) {
  HWND window = WindowArgument(args);
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return Failed("GetGUIThreadInfo");
  Print("focus=" + (info.hwndFocus != nullptr ? HandleText(info.hwndFocus) : std::string("0")));
  Print("active=" + (info.hwndActive != nullptr ? HandleText(info.hwndActive) : std::string("0")));
  if (info.hwndFocus == nullptr) return 0;
  const std::wstring className = ClassOf(info.hwndFocus);
  Print("focus_class=" + Escaped(className));
  Print("focus_id=" + std::to_string(GetDlgCtrlID(info.hwndFocus)));
  if (CompareStringOrdinal(className.c_str(), -1, L"Edit", -1, TRUE) == CSTR_EQUAL) {
    DWORD_PTR selection = 0;
    SendMessageTimeoutW(info.hwndFocus, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 5000, &selection);
    Print("focus_selection=" + Numbers({static_cast<long>(LOWORD(selection)), static_cast<long>(HIWORD(selection))}));
  }
  Print("focus_text=" + Escaped(TextOf(info.hwndFocus)));
  return 0;
}

bool IsClass(HWND window, const wchar_t* name) {
  return CompareStringOrdinal(ClassOf(window).c_str(), -1, name, -1, TRUE) == CSTR_EQUAL;
}

int Box(const Arguments& args) {
  HWND window = WindowArgument(args);
  Print("caption=" + Escaped(TextOf(window)));
  std::string buttons;
  for (HWND child : Descendants(window)) {
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (IsClass(child, L"Static") && (style & SS_TYPEMASK) != SS_ICON) {
      const std::wstring text = TextOf(child);
      if (!text.empty()) Print("text=" + Escaped(text));
    } else if (IsClass(child, L"Static")) {
      Print("icon=" + Flag(SendMessageW(child, STM_GETICON, 0, 0) != 0));
    } else if (IsClass(child, L"Button") && IsWindowVisible(child)) {
      buttons += (buttons.empty() ? "" : ",") + Escaped(TextOf(child));
    }
  }
  Print("buttons=" + buttons);
  return 0;
}

// Asks the window itself where its close box is, as the mouse would find it.
int CloseBox(const Arguments& args) {
  HWND window = WindowArgument(args);
  RECT outer{};
  GetWindowRect(window, &outer);
  long left = outer.right, right = outer.left, top = outer.bottom, bottom = outer.top;
  for (long y = outer.top; y < std::min(outer.bottom, outer.top + 48); ++y) {
    for (long x = outer.right - 1; x >= std::max(outer.left, outer.right - 64); --x) {
      DWORD_PTR hit = HTNOWHERE;
      SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 5000, &hit);
      if (hit != HTCLOSE) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (left > right) {
    PrintError("window " + args.words[1] + " has no close box");
    return 1;
  }
  Print(Numbers({(left + right) / 2, (top + bottom) / 2}));
  return 0;
}

int WorkArea(const Arguments& args) {
  HWND window = WindowArgument(args);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) return Failed("GetMonitorInfo");
  const RECT& r = info.rcWork;
  HDC screen = GetDC(nullptr);
  const long dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  Print(Numbers({r.left, r.top, r.right - r.left, r.bottom - r.top, dpi}));
  return 0;
}

int Post(const Arguments& args, UINT message, WPARAM wParam) {
  HWND window = WindowArgument(args);
  if (!PostMessageW(window, message, wParam, 0)) return Failed("PostMessage");
  return 0;
}

int SendClick(const Arguments& args) {
  HWND window = WindowArgument(args);
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, BM_CLICK, 0, 0, SMTO_NORMAL, 10000, &result)) return Failed("BM_CLICK");
  return 0;
}

// Starts a program, waits for it to end and gives its exit code (1 when it
// does not start).
int RunToItsEnd(const wchar_t* program, std::wstring commandLine, STARTUPINFOW& startup, const std::string& what) {
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    PrintError("cannot start " + what + ", error " + std::to_string(GetLastError()));
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

int Start(const Arguments& args) {
  const std::string& file = Word(args, 1, "a program");
  const std::pair<const wchar_t*, WORD> states[] = {
      {L"normal", SW_SHOWNORMAL}, {L"max", SW_SHOWMAXIMIZED}, {L"min", SW_SHOWMINIMIZED},
      {L"minnoactive", SW_SHOWMINNOACTIVE}};
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  for (const auto& [name, show] : states) {
    if (args.show == name) startup.dwFlags = STARTF_USESHOWWINDOW, startup.wShowWindow = show;
  }
  if (startup.dwFlags == 0) Usage("start needs --show normal|max|min|minnoactive");
  const std::wstring program = Wide(file.c_str());
  return RunToItsEnd(program.c_str(), L"\"" + program + L"\"", startup, file);
}

// Windows asks every top-level window first, then tells every one the
// joint answer; a process may be ended once its WM_ENDSESSION returns, so
// the program has to be done by then.
int EndSession(const Arguments& args) {
  const std::vector<HWND> windows = TopLevelWindows(args.filter);
  if (windows.empty()) {
    PrintError("no window matches");
    return 1;
  }
  std::vector<HANDLE> processes;
  std::vector<DWORD> pids;
  for (HWND window : windows) {
    const DWORD pid = ProcessOf(window);
    if (std::find(pids.begin(), pids.end(), pid) != pids.end()) continue;
    pids.push_back(pid);
    processes.push_back(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  }

  bool agreed = true;
  for (HWND window : windows) {
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer)) {
      Print("query " + HandleText(window) + " answer=" + std::to_string(answer));
      agreed = agreed && answer != 0;
    } else {
      Print("query " + HandleText(window) + " no answer, error " + std::to_string(GetLastError()));
      agreed = false;
    }
  }
  for (HWND window : windows) {
    if (!IsWindow(window)) {
      Print("end " + HandleText(window) + " skipped: the window is gone");
      continue;
    }
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(window, WM_ENDSESSION, agreed, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 10000, &result)) {
      Print("end " + HandleText(window) + " returned");
    } else {
      Print("end " + HandleText(window) + " no reply, error " + std::to_string(GetLastError()));
    }
  }
  for (size_t i = 0; i < processes.size(); ++i) {
    if (processes[i] == nullptr) continue;
    if (WaitForSingleObject(processes[i], agreed ? 10000 : 0) == WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(processes[i], &code);
      Print("process " + std::to_string(pids[i]) + " exit=" + std::to_string(code));
    } else {
      Print("process " + std::to_string(pids[i]) + " still running");
    }
    CloseHandle(processes[i]);
  }
  return agreed ? 0 : 1;
}

int RunCommandLine(const Arguments& args) {
  const std::string& commandLine = Word(args, 1, "a command line");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  return RunToItsEnd(nullptr, Wide(commandLine.c_str()), startup, commandLine);
}

// Text as the program wrote it: reg.exe prints through the console's code page.
int RegValue(const Arguments& args) {
  Word(args, 2, "a key and a value name");
  const std::wstring path = Wide(args.words[1].c_str());
  const auto slash = path.find(L'\\');
  const std::wstring rootName = path.substr(0, slash);
  HKEY root = rootName == L"HKLM" ? HKEY_LOCAL_MACHINE : rootName == L"HKCU" ? HKEY_CURRENT_USER : nullptr;
  if (root == nullptr || slash == std::wstring::npos) Usage("regvalue: the key begins with HKLM\\ or HKCU\\");
  const std::wstring key = path.substr(slash + 1), name = Wide(args.words[2].c_str());
  DWORD type = 0, bytes = 0;
  const DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_MULTI_SZ | RRF_RT_REG_DWORD | RRF_SUBKEY_WOW6464KEY;
  if (RegGetValueW(root, key.c_str(), name.c_str(), flags, &type, nullptr, &bytes) != ERROR_SUCCESS) {
    PrintError("no value " + args.words[2] + " in " + args.words[1]);
    return 1;
  }
  std::vector<BYTE> data(bytes + sizeof(wchar_t));
  if (RegGetValueW(root, key.c_str(), name.c_str(), flags, &type, data.data(), &bytes) != ERROR_SUCCESS) return 1;
  if (type == REG_DWORD) {
    Print(std::to_string(*reinterpret_cast<DWORD*>(data.data())));
  } else if (type == REG_MULTI_SZ) {
    // Its strings, "|" between them (as in PendingFileRenameOperations).
    std::string joined;
    for (auto* text = reinterpret_cast<const wchar_t*>(data.data()); *text != L'\0'; text += wcslen(text) + 1) {
      joined += (joined.empty() ? "" : "|") + Utf8(text);
    }
    Print(joined);
  } else {
    Print(Utf8(reinterpret_cast<const wchar_t*>(data.data())));
  }
  return 0;
}

int Version(const Arguments& args) {
  const auto values = VersionStrings(Wide(Word(args, 1, "a file").c_str()));
  if (values.empty()) {
    PrintError(args.words[1] + " has no version information");
    return 1;
  }
  for (const auto& [name, value] : values) Print(Utf8(name) + "=" + Escaped(value));
  return 0;
}

int Icons(const Arguments& args) {
  Word(args, 2, "a file and a folder");
  const auto images = FirstIconImages(Wide(args.words[1].c_str()));
  if (images.empty()) {
    PrintError(args.words[1] + " has no icon");
    return 1;
  }
  for (size_t i = 0; i < images.size(); ++i) {
    const std::wstring path = Wide(args.words[2].c_str()) + L"\\icon-" + std::to_wstring(i + 1) + L".bin";
    std::ofstream out(path.c_str(), std::ios::binary);
    out.write(images[i].bytes.data(), static_cast<std::streamsize>(images[i].bytes.size()));
    if (!out) {
      PrintError("cannot write " + Utf8(path));
      return 1;
    }
    const IconImage& image = images[i];
    Print("icon-" + std::to_string(i + 1) + ".bin " + std::to_string(image.width) + "x" +
          std::to_string(image.height) + " bpp=" + std::to_string(image.bitsPerPixel) +
          " bytes=" + std::to_string(image.bytes.size()) + " declared=" + std::to_string(image.declaredBytes) +
          " loads=" + Flag(image.loads) + " chosen=" + Flag(image.chosen));
  }
  return 0;
}

// What Task Manager shows as the process's memory: its working set.
int Memory(const Arguments& args) {
  const DWORD pid = static_cast<DWORD>(std::strtoul(Word(args, 1, "a process id").c_str(), nullptr, 0));
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) {
    PrintError("no process " + args.words[1]);
    return 1;
  }
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  const BOOL ok = GetProcessMemoryInfo(process, &counters, sizeof counters);
  CloseHandle(process);
  if (!ok) return Failed("GetProcessMemoryInfo");
  Print(std::to_string(counters.WorkingSetSize / 1024));
  return 0;
}

int Run(int argc, wchar_t** argv) {
  const Arguments args = Parse(argc, argv);
  const std::string& command = args.words[0];
  if (command == "find") return Find(args);
  if (command == "wait") return Wait(args);
  if (command == "gone") return Gone(args);
  if (command == "info") return Info(args);
  if (command == "children") return Children(args);
  if (command == "focus") return Focus(args);
  if (command == "box") return Box(args);
  if (command == "closebox") return CloseBox(args);
  if (command == "close") return Post(args, WM_CLOSE, 0);
  if (command == "sysclose") return Post(args, WM_SYSCOMMAND, SC_CLOSE);
  if (command == "click") return SendClick(args);
  if (command == "start") return Start(args);
  if (command == "endsession") return EndSession(args);
  if (command == "run") return RunCommandLine(args);
  if (command == "regvalue") return RegValue(args);
  if (command == "version") return Version(args);
  if (command == "icons") return Icons(args);
  if (command == "memory") return Memory(args);
  if (command == "workarea") return WorkArea(args);
  Usage("unknown command " + command);
}

}  // namespace
}  // namespace probe

int main() {
  // Windows gives a program that is not aware of the density the figures of
  // 96 dots per inch: the screen's density, and every other window's
  // rectangle scaled to it. The probe reads what is on the screen.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const int code = probe::Run(argc, argv);
  LocalFree(argv);
  return code;
}
