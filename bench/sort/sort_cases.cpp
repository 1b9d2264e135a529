/*
 * Makes the repeatable random lists and checks the two sorts against std::sort, each on its own
 * copy of the same input.
 */
#include "sort_cases.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "numbers/number_list.h"
#include "textbook_exchange_sort.h"

std::vector<int32_t> RandomList(std::size_t n) {
  // Seeding with the length gives the same list on every call, so both sorts get equal work.
  std::mt19937 random(static_cast<unsigned>(n));
  std::vector<int32_t> list(n);
  for (int32_t& x : list) x = static_cast<int32_t>(random());
  return list;
}

// Multiplied as doubles; n = 20000 gives 399980000.
double Comparisons(std::size_t n) { return static_cast<double>(n) * static_cast<double>(n - 1); }

bool BothLeaveTheSameList() {
  bool same = true;
  for (std::size_t n : kLengths) {
    const std::vector<int32_t> input = RandomList(n);
    std::vector<int32_t> textbook = input;
    TextbookExchangeSort(textbook.data(), n);
    Numbers = input;
    SortNumbers();
    std::vector<int32_t> sorted = input;
    std::sort(sorted.begin(), sorted.end());
    // Comparing with std::sort as well catches both sorts being wrong alike.
    if (Numbers != textbook || textbook != sorted) {
      std::fprintf(stderr, "n=%zu: SortNumbers and the textbook sort disagree\n", n);
      same = false;
    }
  }
  return same;
}
