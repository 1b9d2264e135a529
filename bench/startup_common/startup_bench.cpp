/*
 * Runs the programs under test in rounds and turns their samples into a table and ratios to the
 * last program. MeasureAndReport drives it: it calls the platform's runOnce for each warm-up and
 * measured run, files the samples by program and then by round, and hands them to Report. Report
 * reduces each program to medians and 90th percentiles, and also pairs samples of the same round.
 * ParseOptions has to come first, since its checks guarantee the two programs and one run that the
 * report relies on.
 */
#include "startup_bench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace startup_bench {

namespace {

struct Summary {
  double timeMedian, timeP90, memoryMedian, memoryP90;  // ms, MiB
};

Summary Summarize(const std::vector<Sample>& samples) {
  std::vector<double> times, memory;
  for (const Sample& s : samples) {
    times.push_back(s.milliseconds);
    memory.push_back(s.memoryMiB);
  }
  // Percentile takes its list by value and sorts that copy, so times and memory can each be used
  // twice.
  return {Percentile(times, 0.5), Percentile(times, 0.9), Percentile(memory, 0.5), Percentile(memory, 0.9)};
}

void Report(const Options& options, const Wording& wording, const std::string& headline,
            const std::vector<std::vector<Sample>>& samples) {
  std::printf("%s\n", headline.c_str());
  std::printf("%d runs of each program, alternating, after %d warm-up runs each.\n\n", options.runs,
              options.warmup);
  const std::string memoryMedian = std::string(wording.memory) + " median";
  const std::string memoryP90 = std::string(wording.memory) + " p90";
  std::printf("%-26s %12s %12s %14s %14s\n", "program", "time median", "time p90", memoryMedian.c_str(),
              memoryP90.c_str());
  std::vector<Summary> summaries;
  for (size_t p = 0; p < samples.size(); ++p) {
    summaries.push_back(Summarize(samples[p]));
    const Summary& s = summaries.back();
    std::printf("%-26s %9.1f ms %9.1f ms %10.2f MiB %10.2f MiB\n", BaseName(options.programs[p]).c_str(),
                s.timeMedian, s.timeP90, s.memoryMedian, s.memoryP90);
  }
  // There is at least one program before this one, as ParseOptions demands two.
  const Summary& yard = summaries.back();
  const std::string yardName = BaseName(options.programs.back());
  const std::vector<Sample>& yardSamples = samples.back();
  std::printf("\n");
  // The verdict goes by the medians; the p90 ratios show how steady the
  // machine was meanwhile.
  for (size_t p = 0; p + 1 < summaries.size(); ++p) {
    const Summary& s = summaries[p];
    const double time = s.timeMedian / yard.timeMedian, memory = s.memoryMedian / yard.memoryMedian;
    std::printf("%s / %s: time median %.3f, time p90 %.3f, %s median %.3f, %s p90 %.3f\n",
                BaseName(options.programs[p]).c_str(), yardName.c_str(), time, s.timeP90 / yard.timeP90,
                wording.memory, memory, wording.memory, s.memoryP90 / yard.memoryP90);
    // Each round runs every program once, one after the other: the ratio
    // within a round leaves out how fast the machine was in that moment,
    // which moves both programs alike and spreads their medians more than
    // they differ.
    std::vector<double> paired;
    // Both lists hold one sample per round in round order, so an equal index means the same round,
    // even though the order within rounds changes. 105 ms against 100 ms gives 1.05.
    for (size_t round = 0; round < samples[p].size(); ++round)
      paired.push_back(samples[p][round].milliseconds / yardSamples[round].milliseconds);
    std::printf("%s / %s, paired by round: time median %.3f, middle half %.3f to %.3f\n",
                BaseName(options.programs[p]).c_str(), yardName.c_str(), Percentile(paired, 0.5),
                Percentile(paired, 0.25), Percentile(paired, 0.75));
    // The limit is one-sided: a ratio of 0.80 also says yes, while 1.06 says NO.
    std::printf("within 5 %% of %s (medians): time %s, memory %s\n", yardName.c_str(), time <= 1.05 ? "yes" : "NO",
                memory <= 1.05 ? "yes" : "NO");
  }
}

}  // namespace

void Fail(const Wording& wording, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", wording.tool, message.c_str());
  std::exit(2);
}

Options ParseOptions(const std::vector<std::string>& args, const Wording& wording) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the argument after the option and moves i onto it, so the loop does not read it again
    // as a program. arg still refers to the option itself, which the messages need.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) Fail(wording, arg + " needs a value");
      return args[++i];
    };
    // std::stoi and std::stod throw invalid_argument for text that is no number and out_of_range
    // for one too large; both derive from logic_error, so one handler covers them.
    try {
      if (arg == "--runs") {
        options.runs = std::stoi(value());
      } else if (arg == "--warmup") {
        options.warmup = std::stoi(value());
      } else if (arg == "--title") {
        options.title = value();
      } else if (arg == "--timeout") {
        options.timeoutSeconds = std::stod(value());
      } else if (arg.rfind("--", 0) == 0) {
        // Comes after the known options, so only unknown ones reach it; without this branch a
        // mistyped option would be launched as a program.
        Fail(wording, "unknown option " + arg);
      } else {
        options.programs.push_back(arg);
      }
    } catch (const std::logic_error&) {
      Fail(wording, arg + " needs a number");
    }
  }
  if (options.programs.size() < 2 || options.runs < 1 || options.warmup < 0) {
    Fail(wording, std::string("usage: ") + wording.tool +
                      " [--runs N] [--warmup K] [--title TITLE] [--timeout S] PROGRAM... YARDSTICK");
  }
  return options;
}

std::string BaseName(const std::string& path) {
  // Searches for either separator, whichever comes last: "build/min_max" gives "min_max", and a
  // path with neither is returned whole.
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  // The rank counts from 1: for 30 values, 0.9 gives rank 27, which is index 26, and 0.5 gives
  // rank 15. The lower bound of 1 below keeps a fraction of 0 from wrapping the index around.
  const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(values.size())));
  return values[std::max<size_t>(rank, 1) - 1];
}

int MeasureAndReport(const Options& options, const Wording& wording, const std::string& headline,
                     const RunOnce& runOnce) {
  const size_t count = options.programs.size();
  // Warm-up runs fill the page cache and the font caches for every program.
  for (int i = 0; i < options.warmup; ++i) {
    for (const auto& program : options.programs) {
      // The sample is dropped, but a failure already ends the whole benchmark here.
      if (!runOnce(program)) return 1;
    }
  }
  std::vector<std::vector<Sample>> samples(count);
  for (int round = 0; round < options.runs; ++round) {
    for (size_t k = 0; k < count; ++k) {
      // With three programs, even rounds run 0, 1, 2 and odd rounds 2, 1, 0. The sample is stored
      // under p, not k, so it stays with its program.
      const size_t p = round % 2 == 0 ? k : count - 1 - k;
      auto sample = runOnce(options.programs[p]);
      // Stopping without a report keeps every program's list equally long, which the pairing by
      // round depends on.
      if (!sample) return 1;
      samples[p].push_back(*sample);
    }
  }
  Report(options, wording, headline, samples);
  return 0;
}

}  // namespace startup_bench
