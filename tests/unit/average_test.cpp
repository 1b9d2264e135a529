/*
 * Checks the text ComputeAverage gives for the entered numbers: at most two decimals, a comma, no
 * trailing zeros and halves rounded away from zero. A table of lists with their expected text
 * drives one parameterized test, and a separate test covers rejected entries. Numbers go in
 * through Enter, as text, rather than straight into the list.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "numbers/number_list.h"
#include "tests/unit/number_list_fixture.h"

namespace {

struct AverageCase {
  std::vector<int32_t> numbers;
  std::string average;
};

// GoogleTest calls this to describe a parameter, which keeps lists of up to a thousand numbers out
// of the output.
void PrintTo(const AverageCase& c, std::ostream* os) { *os << c.average; }

// `count` copies of `value`, then the rest.
std::vector<int32_t> Repeat(int32_t value, std::size_t count, std::vector<int32_t> rest = {}) {
  std::vector<int32_t> numbers(count, value);
  numbers.insert(numbers.end(), rest.begin(), rest.end());
  return numbers;
}

class AverageTable : public NumberListTest, public ::testing::WithParamInterface<AverageCase> {};

TEST_P(AverageTable, RoundsHalfAwayFromZeroWithADecimalComma) {
  for (const int32_t value : GetParam().numbers) Enter(IntToStr(value));
  // Copied so the last check can show that computing the average neither reorders nor changes the
  // list.
  const std::vector<int32_t> before = Numbers;
  EXPECT_EQ(ComputeAverage(), GetParam().average);
  EXPECT_EQ(Numbers, before);
}

// The large values catch a sum kept in 32 bits: twice INT32_MIN and -1 make -4294967297, a third
// of which is -1431655765,666... and rounds to ,67.
INSTANTIATE_TEST_SUITE_P(
    Lists, AverageTable,
    ::testing::Values(
        AverageCase{{1, 2}, "1,5"}, AverageCase{{1, 2, 2}, "1,67"}, AverageCase{{5}, "5"},
        AverageCase{{0}, "0"}, AverageCase{{-7}, "-7"}, AverageCase{{1, 1, 1, 2}, "1,25"},
        AverageCase{Repeat(2, 9, {3}), "2,1"},          // no trailing zero
        AverageCase{{-1, -2}, "-1,5"}, AverageCase{{-1, -2, -2}, "-1,67"},
        AverageCase{{INT32_MIN, INT32_MAX}, "-0,5"},
        AverageCase{Repeat(0, 999, {-1}), "0"},         // -0,001: never "-0"
        AverageCase{Repeat(0, 999, {1}), "0"},
        AverageCase{Repeat(0, 199, {1}), "0,01"},       // 0,005 exactly rounds up
        AverageCase{Repeat(0, 199, {-1}), "-0,01"},     // and -0,005 down
        AverageCase{Repeat(0, 200, {1}), "0"},          // 0,004975...
        AverageCase{Repeat(1, 199, {0}), "1"},          // 0,995 carries into the units
        AverageCase{Repeat(-1, 199, {0}), "-1"},
        AverageCase{Repeat(INT32_MAX, 3), "2147483647"},  // sums past 32 bits
        AverageCase{Repeat(INT32_MIN, 3), "-2147483648"},
        AverageCase{{INT32_MAX, INT32_MAX - 1}, "2147483646,5"},
        AverageCase{{INT32_MIN, INT32_MIN, -1}, "-1431655765,67"},
        AverageCase{{INT32_MAX, INT32_MAX, 1}, "1431655765"}));

TEST_F(NumberListTest, AverageCountsOnlyWhatWasEntered) {
  // The empty text and "abc" fail to convert and must not count: 12 over two numbers is 6, while
  // 12 over four entries would be 3.
  EnterAll({"4", "", "abc", "8"});
  EXPECT_EQ(ComputeAverage(), "6");
}

}  // namespace
