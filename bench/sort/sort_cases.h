#pragma once
// The lists both sort benchmarks time: the same lengths and the same random
// contents, so that the Linux and the Windows figures compare.
#include <cstddef>
#include <cstdint>
#include <vector>

inline const std::vector<std::size_t> kLengths = {1000, 10000, 20000};

std::vector<int32_t> RandomList(std::size_t n);

// What either sort costs at length n: n passes of n - 1 comparisons.
double Comparisons(std::size_t n);

// Before anything is timed: SortNumbers and the textbook sort leave the same
// (sorted) list at every length. Says on stderr where they do not.
bool BothLeaveTheSameList();
