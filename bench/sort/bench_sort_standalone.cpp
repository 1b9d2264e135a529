// SortNumbers against the textbook exchange sort, timed with the standard
// clock alone, for builds without Google Benchmark (the Windows cross
// build). Both sorts run in turn on copies of the same list until each has
// had its time; the fastest run of each counts, since anything else on the
// machine only ever makes a run slower. Prints the time per comparison and
// how many times faster SortNumbers is at each length, as bench_sort does
// on Linux.
//
//   bench_sort [seconds per sort and length, default 1]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "numbers/number_list.h"
#include "sort_cases.h"
#include "textbook_exchange_sort.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Fastest {
  double sortNumbers = 0;
  double textbook = 0;
};

Fastest TimeBoth(std::size_t n, double budgetSeconds) {
  const std::vector<int32_t> input = RandomList(n);
  std::vector<int32_t> list;
  Fastest fastest{1e300, 1e300};
  double spentSortNumbers = 0;
  double spentTextbook = 0;
  // At least three runs of each, however slow.
  for (int run = 0; run < 3 || spentSortNumbers < budgetSeconds || spentTextbook < budgetSeconds; ++run) {
    if (run < 3 || spentSortNumbers < budgetSeconds) {
      Numbers = input;
      const Clock::time_point start = Clock::now();
      SortNumbers();
      const double seconds = SecondsSince(start);
      fastest.sortNumbers = std::min(fastest.sortNumbers, seconds);
      spentSortNumbers += seconds;
    }
    if (run < 3 || spentTextbook < budgetSeconds) {
      list = input;
      const Clock::time_point start = Clock::now();
      TextbookExchangeSort(list.data(), n);
      const double seconds = SecondsSince(start);
      fastest.textbook = std::min(fastest.textbook, seconds);
      spentTextbook += seconds;
    }
  }
  return fastest;
}

}  // namespace

int main(int argc, char** argv) {
  double budgetSeconds = 1;
  if (argc > 2 || (argc == 2 && (budgetSeconds = std::atof(argv[1])) <= 0)) {
    std::fprintf(stderr, "usage: %s [seconds per sort and length]\n", argv[0]);
    return 2;
  }
  if (!BothLeaveTheSameList()) return 1;
  std::printf("SortNumbers and the textbook sort leave the same lists\n");
  for (std::size_t n : kLengths) {
    const Fastest fastest = TimeBoth(n, budgetSeconds);
    std::printf("n=%zu: SortNumbers %.4f ns/comparison, textbook %.4f ns/comparison\n", n,
                fastest.sortNumbers / Comparisons(n) * 1e9, fastest.textbook / Comparisons(n) * 1e9);
    std::printf("ratio n=%zu: %.1fx\n", n, fastest.textbook / fastest.sortNumbers);
    std::fflush(stdout);
  }
  return 0;
}
