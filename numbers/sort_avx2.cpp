// Exchange passes in AVX2 registers, compiled for AVX2 only in this file's
// functions so that the program still starts on processors without it.
//
// Passes in flight form a pipeline: pass k+1 handles position j one step
// after pass k has left it, and takes the value pass k wrote there straight
// from a register. Each pass only carries the largest value it has met so
// far and hands the smaller of the pair on, so one step of all passes in
// flight is one vector min and one vector max per register. Pass k lives in
// lane 7 - k / L of register k % L; the value a pass hands on therefore stays
// in its lane on the way to the next register, and moves one lane down only
// from the last register back into the first. Registers start with the
// smallest value and the list is followed by largest values, so the pipeline
// fills and drains without changing what any pass leaves behind.
#include <immintrin.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "numbers/exchange_sort.h"

namespace exchange_sort {
namespace {

constexpr std::size_t kLanes = 8;
// Six pairs of carried and handed registers and the three that a step needs
// besides fit the sixteen AVX2 registers; a seventh pair spills to the stack.
constexpr std::size_t kMaxRegisters = 6;

template <std::size_t L>
struct Pipeline {
  __m256i carried[L];  // the larger value each pass carries
  __m256i handed[L];   // the smaller value each pass handed on in the last step
};

// Moves every pass in flight one position on; `incoming` enters the first
// pass. Returns the value the last pass handed on one step earlier.
template <std::size_t L>
[[gnu::target("avx2"), gnu::always_inline]] inline int32_t Step(Pipeline<L>& p, __m256i lane_down,
                                                               int32_t incoming) {
  const __m256i last = p.handed[L - 1];
  const int32_t leaving = _mm_cvtsi128_si32(_mm256_castsi256_si128(last));
  const __m256i first_in =
      _mm256_blend_epi32(_mm256_permutevar8x32_epi32(last, lane_down), _mm256_set1_epi32(incoming), 0x80);
#pragma GCC unroll 16
  for (std::size_t r = L - 1; r > 0; --r) {
    const __m256i in = p.handed[r - 1];
    p.handed[r] = _mm256_min_epi32(p.carried[r], in);
    p.carried[r] = _mm256_max_epi32(p.carried[r], in);
  }
  p.handed[0] = _mm256_min_epi32(p.carried[0], first_in);
  p.carried[0] = _mm256_max_epi32(p.carried[0], first_in);
  return leaving;
}

// Makes kLanes * L passes over a[0..n).
template <std::size_t L>
[[gnu::target("avx2")]] void Round(int32_t* a, std::size_t n) {
  // The first 2 * stages values out of the last pass are the start values
  // and the pipeline's fill; after them come the list's n values.
  constexpr std::size_t kDelay = 2 * kLanes * L;
  Pipeline<L> p;
  const __m256i smallest = _mm256_set1_epi32(INT32_MIN);
#pragma GCC unroll 16
  for (std::size_t r = 0; r < L; ++r) p.carried[r] = p.handed[r] = smallest;
  const __m256i lane_down = _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 0);

  std::size_t t = 0;
  for (const std::size_t end = std::min(n, kDelay); t < end; ++t) Step(p, lane_down, a[t]);
  for (; t < kDelay; ++t) Step(p, lane_down, INT32_MAX);
  for (; t < n; ++t) a[t - kDelay] = Step(p, lane_down, a[t]);
  for (; t < n + kDelay; ++t) a[t - kDelay] = Step(p, lane_down, INT32_MAX);
}

template <std::size_t... Ls>
[[gnu::target("avx2")]] void RoundWith(std::size_t registers, int32_t* a, std::size_t n,
                                       std::index_sequence<Ls...>) {
  ((registers == Ls + 1 ? Round<Ls + 1>(a, n) : void()), ...);
}

}  // namespace

[[gnu::target("avx2")]] void Avx2Passes(int32_t* a, std::size_t n, std::size_t passes) {
  if (n < 2) return;
  while (passes >= kLanes) {
    const std::size_t registers = std::min(kMaxRegisters, passes / kLanes);
    RoundWith(registers, a, n, std::make_index_sequence<kMaxRegisters>{});
    passes -= registers * kLanes;
  }
  ScalarPasses(a, n, passes);
}

}  // namespace exchange_sort
