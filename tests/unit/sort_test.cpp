/*
 * Checks the exchange sort at two levels. The pass functions, one scalar and on x86 also SSE2 and
 * AVX2 ones, are run on random lists and compared with a plain reference, both for a full sort and
 * after each smaller number of passes. SortNumbers is then checked on the process-wide list,
 * filled through the fixture as the program's entries are. The random generators have fixed seeds,
 * so a failing list comes back on the next run with the same set of variants.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "numbers/exchange_sort.h"
#include "numbers/number_list.h"
#include "tests/unit/number_list_fixture.h"

namespace {

using ::testing::ElementsAre;
using Sort = NumberListTest;

// The exchange sort as it is written down: `passes` passes, each comparing
// every neighbour pair from the front and swapping when the later is smaller.
void ReferencePasses(std::vector<int32_t>& a, std::size_t passes) {
  // Each pass carries the largest value not yet placed to its final position: 3, 2, 1 becomes 2,
  // 1, 3 and then 1, 2, 3. For n values n - 1 passes are enough, and an extra one changes nothing.
  for (std::size_t pass = 0; pass < passes; ++pass) {
    // Starting at 1 keeps a[j - 1] in range and skips lists of zero or one value.
    for (std::size_t j = 1; j < a.size(); ++j) {
      if (a[j] < a[j - 1]) {
        const int32_t temporary = a[j];
        a[j] = a[j - 1];
        a[j - 1] = temporary;
      }
    }
  }
}

enum class Values { AnyInt32, FewDistinct, MostlyExtremes };

// Draws from the caller's generator, so the lists depend on the order of calls; adding a size or
// kind changes the lists that follow.
std::vector<int32_t> RandomList(std::size_t n, Values kind, std::mt19937& random) {
  std::vector<int32_t> a(n);
  for (int32_t& x : a) {
    switch (kind) {
      case Values::AnyInt32:
        // The generator gives 32 bits, so the cast reaches negative and positive values alike.
        x = static_cast<int32_t>(random());
        break;
      case Values::FewDistinct:
        // The remainder is 0 to 4, which gives values from -2 to 2 and so many duplicates in a
        // longer list.
        x = static_cast<int32_t>(random() % 5) - 2;
        break;
      case Values::MostlyExtremes: {
        // The extremes double as the pipelines' fill values; real ones must
        // not be confused with them.
        const int32_t choices[] = {INT32_MIN, INT32_MAX, INT32_MIN + 1, INT32_MAX - 1, 0};
        x = choices[random() % 5];
        break;
      }
    }
  }
  return a;
}

using PassesFunction = void (*)(int32_t*, std::size_t, std::size_t);

struct Variant {
  const char* name;
  PassesFunction passes;
  // False when the code is built in but this processor can't run it; the tests must skip such a
  // variant before calling it.
  bool available;
};

std::vector<Variant> Variants() {
  return {
      {"scalar", exchange_sort::ScalarPasses, true},
#ifdef EXCHANGE_SORT_X86
      {"sse2", exchange_sort::Sse2Passes, true},
      {"avx2", exchange_sort::Avx2Passes, exchange_sort::CpuHasAvx2()},
#endif
  };
}

std::vector<std::size_t> SizesToCheck() {
  std::vector<std::size_t> sizes;
  // Size 0 passes the data pointer of an empty vector, which may be null, so a variant must not
  // read through it.
  for (std::size_t n = 0; n <= 40; ++n) sizes.push_back(n);
  // Around the numbers of passes the variants keep in flight.
  for (std::size_t n : {47, 48, 49, 95, 96, 97, 191, 192, 193, 300, 1000}) sizes.push_back(n);
  return sizes;
}

TEST(ExchangeSortVariants, FullSortMatchesTheWrittenDownSortAndStdSort) {
  std::mt19937 random(2024);
  for (const Variant& variant : Variants()) {
    if (!variant.available) continue;
    for (std::size_t n : SizesToCheck()) {
      for (Values kind : {Values::AnyInt32, Values::FewDistinct, Values::MostlyExtremes}) {
        const std::vector<int32_t> input = RandomList(n, kind, random);
        std::vector<int32_t> expected = input;
        ReferencePasses(expected, n);
        std::vector<int32_t> sorted = input;
        std::sort(sorted.begin(), sorted.end());
        // Guards the reference itself: if it were wrong, agreement with it would prove nothing.
        ASSERT_EQ(expected, sorted);

        std::vector<int32_t> actual = input;
        variant.passes(actual.data(), n, n);
        ASSERT_EQ(actual, expected) << variant.name << " n=" << n << " kind=" << static_cast<int>(kind);
      }
    }
  }
}

// A pass that starts from anything but the list its predecessor left, or a
// missing or extra pass, shows in the list that a given number of passes leaves.
TEST(ExchangeSortVariants, EveryNumberOfPassesLeavesTheSameListAsTheWrittenDownSort) {
  std::mt19937 random(99);
  for (const Variant& variant : Variants()) {
    if (!variant.available) continue;
    for (std::size_t n : {2, 3, 9, 31, 64, 200}) {
      for (Values kind : {Values::AnyInt32, Values::FewDistinct, Values::MostlyExtremes}) {
        const std::vector<int32_t> input = RandomList(n, kind, random);
        // Both ends count: 0 passes must leave the input untouched, and n passes must leave it
        // sorted.
        for (std::size_t passes = 0; passes <= n; ++passes) {
          std::vector<int32_t> expected = input;
          ReferencePasses(expected, passes);
          std::vector<int32_t> actual = input;
          variant.passes(actual.data(), n, passes);
          ASSERT_EQ(actual, expected) << variant.name << " n=" << n << " passes=" << passes
                                      << " kind=" << static_cast<int>(kind);
        }
      }
    }
  }
}

TEST_F(Sort, EmptyAndSingleListsStayAsTheyAre) {
  SortNumbers();
  EXPECT_TRUE(Numbers.empty());
  Enter("7");
  SortNumbers();
  EXPECT_THAT(Numbers, ElementsAre(7));
}

TEST_F(Sort, OrdersDuplicatesNegativesAndDescendingLists) {
  EnterAll({"5", "3", "5", "3"});
  SortNumbers();
  EXPECT_THAT(Numbers, ElementsAre(3, 3, 5, 5));

  // Entries add to the list, so without this the next ones would join the four already sorted.
  ReleaseNumbers();
  EnterAll({"5", "4", "3", "2", "1"});
  SortNumbers();
  EXPECT_THAT(Numbers, ElementsAre(1, 2, 3, 4, 5));

  ReleaseNumbers();
  EnterAll({"-1", "-10", "0"});
  SortNumbers();
  EXPECT_THAT(Numbers, ElementsAre(-10, -1, 0));
}

TEST_F(Sort, ComparesAsSignedAtTheExtremes) {
  // The hexadecimal texts cover all 32 bits and are read as signed: $FFFFFFFF is -1, $80000000 the
  // minimum and $7FFFFFFF the maximum. An unsigned comparison would put the negative values last.
  EnterAll({"2147483647", "-2147483648", "0", "$FFFFFFFF", "$80000000", "$7FFFFFFF"});
  SortNumbers();
  EXPECT_THAT(Numbers, ElementsAre(INT32_MIN, INT32_MIN, -1, 0, INT32_MAX, INT32_MAX));
}

TEST_F(Sort, LaterEntriesJoinTheSortedOnes) {
  EnterAll({"9", "4"});
  SortNumbers();
  EXPECT_THAT(Numbers, ElementsAre(4, 9));
  Enter("1");
  // A new entry goes to the end, even of a sorted list; only the next sort moves it.
  EXPECT_THAT(Numbers, ElementsAre(4, 9, 1));
  SortNumbers();
  EXPECT_THAT(Numbers, ElementsAre(1, 4, 9));
}

TEST_F(Sort, LongListOfEntriesEndsSorted) {
  std::mt19937 random(5);
  std::vector<int32_t> expected;
  for (int i = 0; i < 5000; ++i) {
    const auto value = static_cast<int32_t>(random());
    Enter(IntToStr(value));
    expected.push_back(value);
  }
  SortNumbers();
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Numbers, expected);
}

}  // namespace
