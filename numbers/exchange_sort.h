#pragma once
// The exchange sort's passes, in the variants SortNumbers chooses from by the
// processor it runs on. Each function makes `passes` full passes over
// a[0..n): a pass compares every neighbour pair from the front to the back and
// exchanges the two when the later one is smaller, and each pass starts from
// the list the pass before it left. They differ only in how many passes they
// keep in flight at once; after the same number of passes they leave the same
// list.
#include <cstddef>
#include <cstdint>

namespace exchange_sort {

// One pass at a time, the larger value of each pair carried in a register.
void ScalarPasses(int32_t* a, std::size_t n, std::size_t passes);

#if defined(__x86_64__) || defined(__i386__)
#define EXCHANGE_SORT_X86 1

// Up to 24 passes in flight in SSE2 registers (every x86-64 processor).
void Sse2Passes(int32_t* a, std::size_t n, std::size_t passes);

// Up to 48 passes in flight in AVX2 registers; only where CpuHasAvx2().
void Avx2Passes(int32_t* a, std::size_t n, std::size_t passes);

bool CpuHasAvx2();
#endif

}  // namespace exchange_sort
