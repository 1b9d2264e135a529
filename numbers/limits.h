#pragma once
// How many elements the number list may hold. The program runs with the most
// that the list's 32-bit count can express; tests lower it to reach the
// out-of-memory path without exhausting the machine.
#include <cstddef>

inline constexpr std::size_t kMaxNumbers = 2147483647;

std::size_t NumbersLimit();

// Values above kMaxNumbers are treated as kMaxNumbers.
void SetNumbersLimitForTests(std::size_t limit);
