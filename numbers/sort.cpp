#include <algorithm>

#include "numbers/exchange_sort.h"
#include "numbers/number_list.h"

#ifdef EXCHANGE_SORT_X86
#include <cpuid.h>
#endif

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
namespace {

// Asked here, on the first sort, rather than through __builtin_cpu_supports:
// that one links in libgcc's CPU survey, which runs before main in every
// program and asks the processor about each feature it knows, a dozen CPUID
// instructions that a hypervisor traps one by one.
bool AskProcessorForAvx2() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  // The processor has AVX and the system saves its registers on a switch:
  // XCR0 says the SSE and AVX halves of each register are kept.
  if ((ecx & bit_AVX) == 0 || (ecx & bit_OSXSAVE) == 0) return false;
  unsigned xcr0 = 0, xcr0High = 0;
  __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
  constexpr unsigned kSseAndAvxState = 0x6;
  if ((xcr0 & kSseAndAvxState) != kSseAndAvxState) return false;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  return (ebx & bit_AVX2) != 0;
}

}  // namespace

bool CpuHasAvx2() {
  static const bool has_avx2 = AskProcessorForAvx2();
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
