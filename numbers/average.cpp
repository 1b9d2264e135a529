#include <charconv>
#include <cstdint>

#include "numbers/empty_list.h"
#include "numbers/number_list.h"

// The mean is worked out exactly in integers: the sum of up to 2^31 - 1
// values of magnitude at most 2^31 fits in 64 bits, and the remainder of the
// division stays below the count, so the hundredths never overflow either.
std::string ComputeAverage() {
  RequireNumbers();

  int64_t sum = 0;
  for (const int32_t value : Numbers) sum += value;
  const uint64_t count = Numbers.size();

  const bool negative = sum < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(sum) : static_cast<uint64_t>(sum);
  uint64_t whole = magnitude / count;
  const uint64_t remainder = magnitude % count;
  // Half a hundredth and more rounds up, away from zero since the sign is apart.
  uint64_t hundredths = (remainder * 200 + count) / (2 * count);
  if (hundredths == 100) {
    ++whole;
    hundredths = 0;
  }

  char text[32];
  char* out = text;
  if (negative && (whole != 0 || hundredths != 0)) *out++ = '-';
  out = std::to_chars(out, text + sizeof text, whole).ptr;
  if (hundredths != 0) {
    *out++ = ',';
    *out++ = static_cast<char>('0' + hundredths / 10);
    if (hundredths % 10 != 0) *out++ = static_cast<char>('0' + hundredths % 10);
  }
  return std::string(text, out);
}
