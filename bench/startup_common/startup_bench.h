#pragma once
// What the two start-up benchmarks share: their options, the alternating
// rounds, and the report. Each platform's tool supplies only how one run
// is started and measured.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace startup_bench {

struct Options {
  int runs = 30;
  int warmup = 3;
  std::string title = "Form1";  // UTF-8
  double timeoutSeconds = 20;
  std::vector<std::string> programs;  // the last one is the yardstick
};

struct Sample {
  double milliseconds;
  double memoryMiB;
};

// What the report calls its measures.
struct Wording {
  const char* tool;    // prefix of every error message
  const char* memory;  // "RSS", "WS"
};

[[noreturn]] void Fail(const Wording& wording, const std::string& message);

// args without the program's own name; exits with 2 and the usage on a
// mistake.
Options ParseOptions(const std::vector<std::string>& args, const Wording& wording);

// A program's file name without its folders, '/' or '\\'.
std::string BaseName(const std::string& path);

// Nearest-rank percentile; values must not be empty.
double Percentile(std::vector<double> values, double fraction);

using RunOnce = std::function<std::optional<Sample>(const std::string& program)>;

// The warm-up runs, then the rounds (alternating the order, so that a drift
// of the machine over the run falls on every program alike), then the
// report, under `headline`, with each program's ratio to the yardstick.
// Returns the exit code: 1 when a run failed, else 0.
int MeasureAndReport(const Options& options, const Wording& wording, const std::string& headline,
                     const RunOnce& runOnce);

}  // namespace startup_bench
