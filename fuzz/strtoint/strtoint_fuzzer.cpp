// Feeds arbitrary bytes to StrToInt and compares it with a second reading of
// the rules for whole-number texts, written here independently of the
// implementation: the value, whether the text is rejected at all, and the
// message of the rejection must all agree. Any difference aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "vcl/sysutils.h"

namespace {

constexpr std::string_view kDecimalDigits = "0123456789";
constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";

unsigned DigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return static_cast<unsigned>(c - 'A' + 10);
}

// The value a text denotes, or nothing when it is no integer.
std::optional<int32_t> ExpectedValue(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(start);

  bool negative = false;
  if (rest.starts_with('-') || rest.starts_with('+')) {
    negative = rest.starts_with('-');
    rest.remove_prefix(1);
  }

  bool hexadecimal = false;
  for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (rest.starts_with(prefix)) {
      hexadecimal = true;
      rest.remove_prefix(prefix.size());
      break;
    }
  }
  const std::string_view digits = hexadecimal ? kHexDigits : kDecimalDigits;
  if (rest.empty() || rest.find_first_not_of(digits) != std::string_view::npos) return std::nullopt;

  // Wide enough that no 32-bit limit is missed; long texts saturate above all
  // of them.
  constexpr unsigned __int128 kSaturated = static_cast<unsigned __int128>(1) << 64;
  unsigned __int128 value = 0;
  for (char c : rest) {
    value = value * (hexadecimal ? 16 : 10) + DigitValue(c);
    if (value > kSaturated) value = kSaturated;
  }

  if (hexadecimal) {
    if (value > 0xFFFFFFFFu) return std::nullopt;
    const int64_t as_signed = value >= 0x80000000u ? static_cast<int64_t>(value) - 0x100000000 : static_cast<int64_t>(value);
    if (!negative) return static_cast<int32_t>(as_signed);
    // The negation wraps only for the most negative value.
    return as_signed == INT32_MIN ? INT32_MIN : static_cast<int32_t>(-as_signed);
  }
  const unsigned __int128 limit = negative ? 2147483648u : 2147483647u;
  if (value > limit) return std::nullopt;
  const auto magnitude = static_cast<int64_t>(value);
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

void PrintText(const std::string& text) {
  std::fprintf(stderr, "text (%zu bytes):", text.size());
  for (unsigned char c : text) std::fprintf(stderr, " %02x", c);
  std::fprintf(stderr, "\n");
}

[[noreturn]] void Disagree(const std::string& text, const char* what) {
  PrintText(text);
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<int32_t> expected = ExpectedValue(text);
  try {
    const int32_t actual = StrToInt(text);
    if (!expected) {
      std::fprintf(stderr, "StrToInt gave %d\n", actual);
      Disagree(text, "StrToInt accepted a text that is no integer");
    }
    if (actual != *expected) {
      std::fprintf(stderr, "StrToInt gave %d, expected %d\n", actual, *expected);
      Disagree(text, "StrToInt gave the wrong value");
    }
  } catch (const EConvertError& e) {
    if (expected) {
      std::fprintf(stderr, "expected %d\n", *expected);
      Disagree(text, "StrToInt rejected an integer");
    }
    if (e.Message() != "'" + text + "' is not a valid integer value") {
      Disagree(text, "the message does not quote the whole text");
    }
    if (std::string_view(e.what()) != std::string_view(e.Message().c_str())) {
      Disagree(text, "what() differs from the message");
    }
  }
  return 0;
}
