#pragma once
#include <cstddef>
#include <cstdint>

// The exchange sort as a textbook writes it, the yardstick for SortNumbers:
// n passes of n-1 comparisons, swapping a pair through a temporary whenever
// the later element is smaller.
void TextbookExchangeSort(int32_t* a, std::size_t n);
