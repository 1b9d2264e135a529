/*
 * Checks the conversions between text and 32-bit integers in both directions. A table pairs each
 * text with its value or with nothing, and one parameterized test either compares the result or
 * expects an EConvertError that quotes the text. Separate tests cover a long quoted text, the
 * digits written at the ends of the range, and random values that are written and read back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <random>
#include <string>

#include "vcl/sysutils.h"

namespace {

using namespace std::string_literals;

struct Conversion {
  std::string text;
  std::optional<int32_t> value;  // empty: the text is no integer
};

// GoogleTest finds this by argument lookup and uses it to show the row in its reports.
void PrintTo(const Conversion& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class StrToIntTable : public ::testing::TestWithParam<Conversion> {};

TEST_P(StrToIntTable, ConvertsOrRejectsWithTheWholeTextInTheMessage) {
  const Conversion& c = GetParam();
  // Asks whether a value is present, not whether it is nonzero, so rows that expect 0 are compared
  // too.
  if (c.value) {
    EXPECT_EQ(StrToInt(c.text), *c.value);
    return;
  }
  try {
    const int32_t unexpected = StrToInt(c.text);
    ADD_FAILURE() << "accepted as " << unexpected;
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'" + c.text + "' is not a valid integer value");
    // what() is a C string and ends at the first null character, so the message is cut the same
    // way here. For a text of 4, null, 2 the check above still compares the whole message.
    EXPECT_EQ(std::string(e.what()), e.Message().c_str());
  }
}

// Decimal texts must fit the signed range, while hexadecimal ones may use all 32 bits and wrap:
// $FFFFFFFF is -1, and with a minus sign it becomes 1. Blanks are accepted in front of the sign or
// digits, but not after them.
const Conversion kConversions[] = {
    {"42", 42},
    {"+42", 42},
    {"042", 42},
    {"-42", -42},
    {"   42", 42},
    {"0", 0},
    {"-0", 0},
    {"00", 0},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"2147483648", {}},
    {"-2147483649", {}},
    {"$1F", 31},
    {"x1F", 31},
    {"X1f", 31},
    {"0x1F", 31},
    {"0X1f", 31},
    {"-$10", -16},
    {"-0x10", -16},
    {"-x10", -16},
    {"$7FFFFFFF", 2147483647},
    {"$80000000", INT32_MIN},
    {"$FFFFFFFF", -1},
    {"$000000000FFFFFFFF", -1},
    {"-$FFFFFFFF", 1},
    {"-$80000000", INT32_MIN},
    {"$100000000", {}},
    {"", {}},  // nothing between the apostrophes: "'' is not a valid integer value"
    {"   ", {}},
    {"42 ", {}},
    {"\t42", {}},
    {"- 42", {}},
    {"--42", {}},
    {"+-42", {}},
    {"-", {}},
    {"+", {}},
    {"$", {}},
    {"x", {}},
    {"0x", {}},
    {"00x10", {}},
    {"0$10", {}},
    {"$1G", {}},
    {"$-5", {}},
    {"1.5", {}},
    {"1,5", {}},
    {"1e3", {}},
    {"1 000", {}},
    {"12a", {}},
    {"abc", {}},
    // Around the edges of the rules above.
    {"   -7", -7},
    {"+$10", 16},
    {"  +0x0", 0},
    {"-$0", 0},
    {"0000000000002147483647", 2147483647},
    {"-0000000000002147483648", INT32_MIN},
    {"4294967296", {}},       // 2^32: wraps to 0 in 32 bits
    {"4294967338", {}},       // 2^32 + 42
    {"99999999999", {}},      // eleven digits
    {"-4294967295", {}},
    {"$0000000100000000", {}},
    {"$123456789", {}},
    {"-0X", {}},
    {" - 42", {}},
    {"- $1", {}},
    {"$ 1", {}},
    {"0x 1", {}},
    {"42\n", {}},
    {"\n42", {}},
    {"\v42", {}},
    {"\xC2\xA0" "42", {}},    // no-break space
    {"\xEF\xBC\x94" "2", {}},  // fullwidth digit four
    {"\xD9\xA4" "2", {}},      // Arabic-Indic digit four
    {"4\0" "2"s, {}},
    {"42\0"s, {}},
    {"\0" "42"s, {}},
    {"0x1F\0"s, {}},
    {"$g", {}},
    {"0b101", {}},
    {"#1F", {}},
    {"1F", {}},
    {"x-1", {}},
    {"++1", {}},
    {"1-", {}},
};

INSTANTIATE_TEST_SUITE_P(Texts, StrToIntTable, ::testing::ValuesIn(kConversions));

TEST(StrToIntMessage, QuotesLongTextsWholeWithTheirBlanks) {
  // With two blanks on each side the text is 304 characters long, so a shortened or trimmed quote
  // would show.
  const std::string text = "  " + std::string(300, '7') + "  ";
  try {
    StrToInt(text);
    FAIL() << "accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "'" + text + "' is not a valid integer value");
  }
}

TEST(IntToStr, WritesSignAndDigitsOnly) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-5), "-5");
  EXPECT_EQ(IntToStr(1000000), "1000000");
  EXPECT_EQ(IntToStr(INT32_MAX), "2147483647");
  // The minimum has no positive counterpart in 32 bits, so negating it before writing the digits
  // would overflow.
  EXPECT_EQ(IntToStr(INT32_MIN), "-2147483648");
  EXPECT_EQ(IntToStr(INT32_MIN + 1), "-2147483647");
}

TEST(IntToStr, ReadsBackThroughStrToInt) {
  std::mt19937 random(7);
  for (int i = 0; i < 10000; ++i) {
    const auto value = static_cast<int32_t>(random());
    ASSERT_EQ(StrToInt(IntToStr(value)), value);
  }
}

}  // namespace
