// SortNumbers against the textbook exchange sort on the same random lists.
// Before timing anything it checks that both leave the same list; after the
// runs it prints how many times faster SortNumbers is at each length.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "numbers/number_list.h"
#include "sort_cases.h"
#include "textbook_exchange_sort.h"

namespace {

// The counter's value is the comparisons of all iterations together; kIsRate divides it by the
// measured time and kInvert turns that into time per comparison. At n = 1000 an iteration makes
// 999000 comparisons, so 1 ms per iteration shows as about 1 ns. Call it after the timing loop,
// when the iteration count is final.
void SetComparisonCounter(benchmark::State& state, std::size_t n) {
  // Time per comparison, shown with an SI prefix ("30p" is 30 picoseconds).
  state.counters["time_per_comparison"] = benchmark::Counter(
      Comparisons(n) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SortNumbers(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::vector<int32_t> input = RandomList(n);
  for (auto _ : state) {
    // SortNumbers sorts the global Numbers in place, so each iteration needs the unsorted list
    // again; otherwise later iterations would time a list already in order. The pause keeps the
    // copy out of the figure.
    state.PauseTiming();
    Numbers = input;
    state.ResumeTiming();
    SortNumbers();
    // Makes the compiler treat the sorted memory as read, so it cannot drop the writes as unused.
    benchmark::ClobberMemory();
  }
  SetComparisonCounter(state, n);
}

void BM_TextbookExchangeSort(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::vector<int32_t> input = RandomList(n);
  std::vector<int32_t> list;
  for (auto _ : state) {
    state.PauseTiming();
    list = input;
    state.ResumeTiming();
    TextbookExchangeSort(list.data(), n);
    benchmark::ClobberMemory();
  }
  SetComparisonCounter(state, n);
}

void RegisterAll() {
  for (const char* name : {"SortNumbers", "TextbookExchangeSort"}) {
    auto* bm = benchmark::RegisterBenchmark(
        name, std::string(name) == "SortNumbers" ? BM_SortNumbers : BM_TextbookExchangeSort);
    // Arg adds "/" and the length to the reported name, as in "SortNumbers/1000"; PrintRatios
    // looks runs up by exactly that text.
    for (std::size_t n : kLengths) bm->Arg(static_cast<int64_t>(n));
    bm->Unit(benchmark::kMillisecond);
  }
}

// Prints the usual table and keeps the time per iteration of each run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Repetitions also yield aggregate rows such as the mean, which are not timings of their
      // own; zero iterations would divide by zero below.
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
      // A new key starts at 0, which here means no time yet. Repeated runs of 2.0, 1.5 and 1.8 ms
      // leave 1.5.
      double& best = seconds_[run.benchmark_name()];
      best = best == 0 ? seconds : std::min(best, seconds);
    }
  }

  void PrintRatios() const {
    for (std::size_t n : kLengths) {
      const std::string suffix = "/" + std::to_string(n);
      const auto fast = seconds_.find("SortNumbers" + suffix);
      const auto slow = seconds_.find("TextbookExchangeSort" + suffix);
      // A benchmark filter on the command line can leave out either sort, and then there is no
      // ratio for that length.
      if (fast == seconds_.end() || slow == seconds_.end()) continue;
      std::printf("n=%zu: SortNumbers %.4f ns/comparison, textbook %.4f ns/comparison\n", n,
                  fast->second / Comparisons(n) * 1e9, slow->second / Comparisons(n) * 1e9);
      std::printf("ratio n=%zu: %.1fx\n", n, slow->second / fast->second);
    }
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  if (!BothLeaveTheSameList()) return 1;
  std::printf("SortNumbers and the textbook sort leave the same lists\n");
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows from argv, so whatever is left is a mistake.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterAll();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
