// Exchange passes in SSE2 registers, the baseline of every x86-64 processor.
// The same pipeline as in sort_avx2.cpp with four lanes; SSE2 has no 32-bit
// min and max, so both come from one comparison mask.
#include <emmintrin.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "numbers/exchange_sort.h"

namespace exchange_sort {
namespace {

constexpr std::size_t kLanes = 4;
// Six pairs of carried and handed registers and the mask temporaries fit the
// sixteen SSE registers.
constexpr std::size_t kMaxRegisters = 6;

template <std::size_t L>
struct Pipeline {
  __m128i carried[L];
  __m128i handed[L];
};

[[gnu::always_inline]] inline void MinMax(__m128i& carried, __m128i& handed, __m128i in) {
  const __m128i in_smaller = _mm_cmpgt_epi32(carried, in);
  const __m128i flip = _mm_and_si128(_mm_xor_si128(carried, in), in_smaller);
  handed = _mm_xor_si128(carried, flip);
  carried = _mm_xor_si128(in, flip);
}

template <std::size_t L>
[[gnu::always_inline]] inline int32_t Step(Pipeline<L>& p, int32_t incoming) {
  const __m128i last = p.handed[L - 1];
  const int32_t leaving = _mm_cvtsi128_si32(last);
  const __m128i first_in =
      _mm_or_si128(_mm_srli_si128(last, 4), _mm_slli_si128(_mm_cvtsi32_si128(incoming), 12));
#pragma GCC unroll 16
  for (std::size_t r = L - 1; r > 0; --r) MinMax(p.carried[r], p.handed[r], p.handed[r - 1]);
  MinMax(p.carried[0], p.handed[0], first_in);
  return leaving;
}

template <std::size_t L>
void Round(int32_t* a, std::size_t n) {
  constexpr std::size_t kDelay = 2 * kLanes * L;
  Pipeline<L> p;
  const __m128i smallest = _mm_set1_epi32(INT32_MIN);
#pragma GCC unroll 16
  for (std::size_t r = 0; r < L; ++r) p.carried[r] = p.handed[r] = smallest;

  std::size_t t = 0;
  for (const std::size_t end = std::min(n, kDelay); t < end; ++t) Step(p, a[t]);
  for (; t < kDelay; ++t) Step(p, INT32_MAX);
  for (; t < n; ++t) a[t - kDelay] = Step(p, a[t]);
  for (; t < n + kDelay; ++t) a[t - kDelay] = Step(p, INT32_MAX);
}

template <std::size_t... Ls>
void RoundWith(std::size_t registers, int32_t* a, std::size_t n, std::index_sequence<Ls...>) {
  ((registers == Ls + 1 ? Round<Ls + 1>(a, n) : void()), ...);
}

}  // namespace

void Sse2Passes(int32_t* a, std::size_t n, std::size_t passes) {
  if (n < 2) return;
  while (passes >= kLanes) {
    const std::size_t registers = std::min(kMaxRegisters, passes / kLanes);
    RoundWith(registers, a, n, std::make_index_sequence<kMaxRegisters>{});
    passes -= registers * kLanes;
  }
  ScalarPasses(a, n, passes);
}

}  // namespace exchange_sort
