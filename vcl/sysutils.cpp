#include "vcl/sysutils.h"

#include <array>
#include <charconv>

#include "vcl/ascii.h"

namespace vcl {
namespace {

// Kept out of line so that the accepting path stays small and never touches
// the allocator.
[[noreturn, gnu::cold, gnu::noinline]] void ThrowInvalidInteger(const std::string& text) {
  throw EConvertError(InvalidIntegerMessage(text));
}

bool IsHexPrefixLetter(char c) { return c == 'x' || c == 'X'; }

}  // namespace

std::string InvalidIntegerMessage(std::string_view text) {
  std::string message;
  constexpr std::string_view kTail = "' is not a valid integer value";
  message.reserve(text.size() + 1 + kTail.size());
  message += '\'';
  message += text;
  message += kTail;
  return message;
}

int32_t StrToInt(const std::string& text) {
  const char* p = text.data();
  const char* const end = p + text.size();

  while (p != end && *p == ' ') ++p;

  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
  }
  if (p == end) ThrowInvalidInteger(text);

  const bool hexadecimal =
      *p == '$' || IsHexPrefixLetter(*p) || (*p == '0' && end - p >= 2 && IsHexPrefixLetter(p[1]));
  uint32_t magnitude = 0;
  if (hexadecimal) {
    p += *p == '0' ? 2 : 1;
    if (p == end) ThrowInvalidInteger(text);
    while (p != end && *p == '0') ++p;
    // Past eight significant digits the value no longer fits 32 bits, whatever
    // the characters are.
    if (end - p > 8) ThrowInvalidInteger(text);
    for (; p != end; ++p) {
      const unsigned digit = ascii::HexDigitValue(*p);
      if (digit == ascii::kNotAHexDigit) ThrowInvalidInteger(text);
      magnitude = magnitude << 4 | digit;
    }
  } else {
    while (p != end && *p == '0') ++p;
    // Ten significant digits are the most a 32-bit value has; a longer rest is
    // either too large or not all digits.
    if (end - p > 10) ThrowInvalidInteger(text);
    uint64_t value = 0;
    for (; p != end; ++p) {
      const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
      if (digit > 9) ThrowInvalidInteger(text);
      value = value * 10 + digit;
    }
    if (value > (negative ? 2147483648u : 2147483647u)) ThrowInvalidInteger(text);
    magnitude = static_cast<uint32_t>(value);
  }
  // A minus negates in 32 bits: hexadecimal values wrap ("-$80000000" stays
  // the most negative value, "-$FFFFFFFF" is 1), decimal ones are in range here.
  const uint32_t bits = negative ? 0u - magnitude : magnitude;
  return static_cast<int32_t>(bits);
}

std::string IntToStr(int32_t value) {
  std::array<char, 11> digits;  // "-2147483648" is the longest
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  return std::string(digits.data(), result.ptr);
}

}  // namespace vcl
