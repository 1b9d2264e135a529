#include "tests/unit/failing_allocation.h"

#include <cstdlib>
#include <limits>
#include <new>

// Replaces the program-wide operator new and delete. Every plain and nothrow
// form is replaced so that each allocation is released by the same allocator
// that made it, also under AddressSanitizer, which brings its own.
namespace {

std::size_t fail_above = std::numeric_limits<std::size_t>::max();

void* Allocate(std::size_t bytes) {
  if (bytes > fail_above) return nullptr;
  return std::malloc(bytes == 0 ? 1 : bytes);
}

}  // namespace

FailAllocationsAbove::FailAllocationsAbove(std::size_t bytes) : previous_(fail_above) { fail_above = bytes; }

FailAllocationsAbove::~FailAllocationsAbove() { fail_above = previous_; }

void* operator new(std::size_t bytes) {
  if (void* p = Allocate(bytes)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t bytes) { return ::operator new(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
