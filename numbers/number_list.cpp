/*
 * Holds the entered numbers, the latest text and the limit that an entry checks before the list
 * grows.
 */
#include "numbers/number_list.h"

#include <algorithm>

#include "numbers/empty_list.h"
#include "numbers/limits.h"
#include "vcl/sysutils.h"

std::vector<int32_t> Numbers;
std::string EnteredText;

namespace {
std::size_t numbers_limit = kMaxNumbers;
}

std::size_t NumbersLimit() { return numbers_limit; }

void SetNumbersLimitForTests(std::size_t limit) { numbers_limit = std::min(limit, kMaxNumbers); }

void RequireNumbers() {
  if (Numbers.empty()) throw Exception("Nie wprowadzono zadnej liczby");
}

void ReleaseNumbers() {
  // Swapping with an empty temporary frees the buffer; clear() would keep the capacity.
  std::string().swap(EnteredText);
  std::vector<int32_t>().swap(Numbers);
}
