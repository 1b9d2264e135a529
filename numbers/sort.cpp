#include <algorithm>

#include "numbers/exchange_sort.h"
#include "numbers/number_list.h"

namespace exchange_sort {

void ScalarPasses(int32_t* a, std::size_t n, std::size_t passes) {
  if (n < 2) return;
  for (std::size_t pass = 0; pass < passes; ++pass) {
    // After comparing positions j-1 and j the larger value sits at j, so it
    // is carried on instead of being swapped through memory.
    int32_t carry = a[0];
    for (std::size_t j = 1; j < n; ++j) {
      const int32_t next = a[j];
      a[j - 1] = std::min(carry, next);
      carry = std::max(carry, next);
    }
    a[n - 1] = carry;
  }
}

#ifdef EXCHANGE_SORT_X86
bool CpuHasAvx2() {
  static const bool has_avx2 = __builtin_cpu_supports("avx2");
  return has_avx2;
}
#endif

}  // namespace exchange_sort

void SortNumbers() {
  // One pass per element; the passes never stop early.
  const std::size_t n = Numbers.size();
#ifdef EXCHANGE_SORT_X86
  if (exchange_sort::CpuHasAvx2()) {
    exchange_sort::Avx2Passes(Numbers.data(), n, n);
  } else {
    exchange_sort::Sse2Passes(Numbers.data(), n, n);
  }
#else
  // Processors without our vector variants take one branchless pass at a time.
  exchange_sort::ScalarPasses(Numbers.data(), n, n);
#endif
}
