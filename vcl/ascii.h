#pragma once
// Character classes of the texts the program reads itself (stored layouts,
// numbers typed by the user). They are ASCII by definition: the C library's
// classes follow the locale, which the toolkit sets to the user's, and in a
// single-byte locale a letter such as 'é' would count as one.
#include <array>

namespace vcl::ascii {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The value of a hexadecimal digit (either case), or kNotAHexDigit.
inline constexpr unsigned kNotAHexDigit = 0xFF;

namespace detail {
constexpr std::array<unsigned char, 256> MakeHexDigitTable() {
  std::array<unsigned char, 256> table{};
  for (auto& entry : table) entry = kNotAHexDigit;
  for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<unsigned char>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) table[c] = static_cast<unsigned char>(c - 'A' + 10);
  for (int c = 'a'; c <= 'f'; ++c) table[c] = static_cast<unsigned char>(c - 'a' + 10);
  return table;
}
// One lookup per character: the conversion of typed numbers runs on it.
inline constexpr std::array<unsigned char, 256> kHexDigits = MakeHexDigitTable();
}  // namespace detail

constexpr unsigned HexDigitValue(char c) { return detail::kHexDigits[static_cast<unsigned char>(c)]; }
constexpr bool IsHexDigit(char c) { return HexDigitValue(c) != kNotAHexDigit; }

}  // namespace vcl::ascii
