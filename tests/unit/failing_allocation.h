#pragma once
// Lets a test see what happens when memory runs out, without running out:
// while a FailAllocationsAbove lives, every operator new asking for more
// than the given number of bytes throws std::bad_alloc.
#include <cstddef>

class FailAllocationsAbove {
 public:
  explicit FailAllocationsAbove(std::size_t bytes);
  ~FailAllocationsAbove();
  FailAllocationsAbove(const FailAllocationsAbove&) = delete;
  FailAllocationsAbove& operator=(const FailAllocationsAbove&) = delete;

 private:
  std::size_t previous_;
};
