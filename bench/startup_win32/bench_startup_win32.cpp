// Start-up of a Windows program as the person who launched it sees it: the
// time from CreateProcess until its window of the given title is visible,
// and its working set at that moment. Runs several programs alternately,
// many times each, and compares each with the last one named (the
// yardstick). Run under Wine inside the prefix the programs run in.
//
//   bench_startup_win32 [--runs N] [--warmup K] [--title TITLE] [--timeout S] PROGRAM.exe... YARDSTICK.exe
#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "startup_bench.h"

namespace {

using startup_bench::Options;
using startup_bench::Sample;

const startup_bench::Wording kWording{"bench_startup_win32", "WS"};

[[noreturn]] void Fail(const std::string& message) { startup_bench::Fail(kWording, message); }

std::wstring Wide(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string Utf8(const std::wstring& wide) {
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

double Now() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / frequency;
}

struct Search {
  DWORD pid;
  const std::wstring* title;
  bool found = false;
};

BOOL CALLBACK Look(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != search->pid || !IsWindowVisible(window)) return TRUE;
  wchar_t text[64] = {};
  GetWindowTextW(window, text, 64);
  search->found = *search->title == text;
  return !search->found;
}

std::optional<Sample> RunOnce(const std::wstring& program, const std::wstring& title, const Options& options) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + program + L"\"";
  // Now and then, after some thousand starts, Wine refuses one with an
  // internal error and takes the next: a run of many rounds does not end
  // on it. The time counts from the start that succeeded.
  double started = 0;
  for (int attempt = 1;; ++attempt) {
    started = Now();
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process))
      break;
    const DWORD error = GetLastError();
    const std::string name = startup_bench::BaseName(Utf8(program));
    if (attempt == 3) Fail("cannot start " + name + ", error " + std::to_string(error));
    std::fprintf(stderr, "bench_startup_win32: starting %s failed (error %lu), trying again\n", name.c_str(),
                 static_cast<unsigned long>(error));
    Sleep(500);
  }
  const double deadline = started + options.timeoutSeconds * 1000.0;
  std::optional<Sample> sample;
  for (;;) {
    Search search{process.dwProcessId, &title};
    EnumWindows(Look, reinterpret_cast<LPARAM>(&search));
    const double now = Now();
    if (search.found) {
      PROCESS_MEMORY_COUNTERS memory{};
      memory.cb = sizeof memory;
      GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);
      sample = Sample{now - started, static_cast<double>(memory.WorkingSetSize) / (1024.0 * 1024.0)};
      break;
    }
    if (now > deadline || WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
  }
  if (!sample) std::fprintf(stderr, "bench_startup_win32: %s showed no window in time\n", startup_bench::BaseName(Utf8(program)).c_str());
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return sample;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8(argv[i]));
  LocalFree(argv);
  const Options options = startup_bench::ParseOptions(args, kWording);
  const std::wstring title = Wide(options.title);
  const std::string headline = "Start-up from CreateProcess until the window \"" + options.title +
                               "\" is visible; working set at that moment.";
  return startup_bench::MeasureAndReport(options, kWording, headline, [&](const std::string& program) {
    return RunOnce(Wide(program), title, options);
  });
}
