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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Options {
  int runs = 30;
  int warmup = 3;
  std::wstring title = L"Form1";
  double timeoutSeconds = 20;
  std::vector<std::wstring> programs;
};

struct Sample {
  double milliseconds;
  double workingSetMiB;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "bench_startup_win32: %s\n", message.c_str());
  std::exit(2);
}

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

std::string BaseName(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  return Narrow(slash == std::wstring::npos ? path : path.substr(slash + 1));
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

std::optional<Sample> RunOnce(const std::wstring& program, const Options& options) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + program + L"\"";
  const double started = Now();
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    Fail("cannot start " + BaseName(program) + ", error " + std::to_string(GetLastError()));
  }
  const double deadline = started + options.timeoutSeconds * 1000.0;
  std::optional<Sample> sample;
  for (;;) {
    Search search{process.dwProcessId, &options.title};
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
  if (!sample) std::fprintf(stderr, "bench_startup_win32: %s showed no window in time\n", BaseName(program).c_str());
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return sample;
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(values.size())));
  return values[std::max<size_t>(rank, 1) - 1];
}

struct Summary {
  double timeMedian, timeP90, memoryMedian, memoryP90;
};

Summary Summarize(const std::vector<Sample>& samples) {
  std::vector<double> times, memory;
  for (const Sample& s : samples) {
    times.push_back(s.milliseconds);
    memory.push_back(s.workingSetMiB);
  }
  return {Percentile(times, 0.5), Percentile(times, 0.9), Percentile(memory, 0.5), Percentile(memory, 0.9)};
}

Options Parse() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    auto value = [&]() -> std::wstring {
      if (i + 1 >= argc) Fail(Narrow(arg) + " needs a value");
      return argv[++i];
    };
    if (arg == L"--runs") {
      options.runs = std::stoi(value());
    } else if (arg == L"--warmup") {
      options.warmup = std::stoi(value());
    } else if (arg == L"--title") {
      options.title = value();
    } else if (arg == L"--timeout") {
      options.timeoutSeconds = std::stod(value());
    } else if (arg.rfind(L"--", 0) == 0) {
      Fail("unknown option " + Narrow(arg));
    } else {
      options.programs.push_back(arg);
    }
  }
  LocalFree(argv);
  if (options.programs.size() < 2 || options.runs < 1 || options.warmup < 0) {
    Fail("usage: bench_startup_win32 [--runs N] [--warmup K] [--title TITLE] [--timeout S] PROGRAM... YARDSTICK");
  }
  return options;
}

}  // namespace

int main() {
  const Options options = Parse();
  const size_t count = options.programs.size();

  // Warm-up runs fill the page cache and the font caches for every program.
  for (int i = 0; i < options.warmup; ++i) {
    for (const auto& program : options.programs) {
      if (!RunOnce(program, options)) return 1;
    }
  }

  // Rounds alternate the order, so a drift of the machine over the run
  // falls on every program alike.
  std::vector<std::vector<Sample>> samples(count);
  for (int round = 0; round < options.runs; ++round) {
    for (size_t k = 0; k < count; ++k) {
      const size_t p = round % 2 == 0 ? k : count - 1 - k;
      auto sample = RunOnce(options.programs[p], options);
      if (!sample) return 1;
      samples[p].push_back(*sample);
    }
  }

  std::printf("Start-up from CreateProcess until the window \"%s\" is visible; working set at that moment.\n",
              Narrow(options.title).c_str());
  std::printf("%d runs of each program, alternating, after %d warm-up runs each.\n\n", options.runs,
              options.warmup);
  std::printf("%-26s %12s %12s %14s %14s\n", "program", "time median", "time p90", "WS median", "WS p90");
  std::vector<Summary> summaries;
  for (size_t p = 0; p < count; ++p) {
    summaries.push_back(Summarize(samples[p]));
    const Summary& s = summaries.back();
    std::printf("%-26s %9.1f ms %9.1f ms %10.2f MiB %10.2f MiB\n", BaseName(options.programs[p]).c_str(),
                s.timeMedian, s.timeP90, s.memoryMedian, s.memoryP90);
  }
  const Summary& yard = summaries.back();
  const std::string yardName = BaseName(options.programs.back());
  std::printf("\n");
  for (size_t p = 0; p + 1 < count; ++p) {
    const Summary& s = summaries[p];
    const double time = s.timeMedian / yard.timeMedian, memory = s.memoryMedian / yard.memoryMedian;
    std::printf("%s / %s: time median %.3f, time p90 %.3f, working set median %.3f, working set p90 %.3f\n",
                BaseName(options.programs[p]).c_str(), yardName.c_str(), time, s.timeP90 / yard.timeP90, memory,
                s.memoryP90 / yard.memoryP90);
    std::printf("within 5 %% of %s (medians): time %s, memory %s\n", yardName.c_str(), time <= 1.05 ? "yes" : "NO",
                memory <= 1.05 ? "yes" : "NO");
  }
  return 0;
}
