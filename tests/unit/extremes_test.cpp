/*
 * Checks the smallest and largest entry taken from the process-wide number list, and how the
 * computations fail when that list is empty. Texts go in through the fixture, which drops the ones
 * that don't convert; computing then sorts Numbers in place and returns both ends as text. The
 * tests therefore look at the returned texts and also at what Numbers holds afterwards. The two
 * empty-list cases share a helper that takes the computation as a callable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "numbers/number_list.h"
#include "tests/unit/number_list_fixture.h"
#include "vcl/sysutils.h"

namespace {

using ::testing::ElementsAre;
using Compute = NumberListTest;

struct ExtremesCase {
  std::vector<std::string> entries;
  std::string minimum, maximum;
};

class ExtremesTable : public NumberListTest, public ::testing::WithParamInterface<ExtremesCase> {};

TEST_P(ExtremesTable, ShowsTheFirstAndLastAfterSorting) {
  EnterAll(GetParam().entries);
  const Extremes extremes = ComputeExtremes();
  EXPECT_EQ(extremes.Minimum, GetParam().minimum);
  EXPECT_EQ(extremes.Maximum, GetParam().maximum);
  // The order is a side effect on the shared list, not on a copy: entries 3, 1, 2 leave Numbers as
  // 1, 2, 3.
  EXPECT_TRUE(std::is_sorted(Numbers.begin(), Numbers.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ExtremesTable,
    ::testing::Values(ExtremesCase{{"7"}, "7", "7"}, ExtremesCase{{"15"}, "15", "15"},
                      ExtremesCase{{"3", "1", "2"}, "1", "3"},
                      ExtremesCase{{"5", "3", "5", "3"}, "3", "5"},
                      ExtremesCase{{"-1", "-10", "0"}, "-10", "0"},
                      ExtremesCase{{"2147483647", "-2147483648", "0"}, "-2147483648", "2147483647"},
                      // Rejected texts leave nothing for the extremes.
                      ExtremesCase{{"5", "", "7"}, "5", "7"},
                      ExtremesCase{{"-3", "abc", "-8", " "}, "-8", "-3"},
                      ExtremesCase{{"1000000", "-5"}, "-5", "1000000"}));

TEST_F(Compute, RepeatingGivesTheSameTextsAndList) {
  EnterAll({"9", "4", "6"});
  const Extremes first = ComputeExtremes();
  // A copy is needed, since the second compute works on the same global list.
  const std::vector<int32_t> after_first = Numbers;
  const Extremes second = ComputeExtremes();
  EXPECT_EQ(first.Minimum, second.Minimum);
  EXPECT_EQ(first.Maximum, second.Maximum);
  EXPECT_EQ(Numbers, after_first);
  EXPECT_THAT(Numbers, ElementsAre(4, 6, 9));
}

TEST_F(Compute, EntryAfterComputeIsIncludedInTheNext) {
  EnterAll({"9", "4"});
  ComputeExtremes();
  Enter("1");
  const Extremes extremes = ComputeExtremes();
  EXPECT_EQ(extremes.Minimum, "1");
  EXPECT_EQ(extremes.Maximum, "9");
  EXPECT_THAT(Numbers, ElementsAre(1, 4, 9));
}

// Runs a compute on a list where nothing was ever stored, after a rejected text.
template <typename ComputeFunction>
void ExpectNothingEnteredError(ComputeFunction compute) {
  // The rejected text stays in EnteredText while Numbers remains empty, so the checks at the end
  // can show that the failing compute touched neither.
  EXPECT_THROW(EnterNumber([] { return std::string("abc"); }), EConvertError);
  // The specific types are caught ahead of Exception, so an error of the wrong kind is reported as
  // such. ADD_FAILURE lets the function go on to the state checks below.
  try {
    compute();
    ADD_FAILURE() << "no error";
  } catch (const EConvertError&) {
    ADD_FAILURE() << "a conversion error";
  } catch (const EOutOfMemory&) {
    ADD_FAILURE() << "an out-of-memory error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Nie wprowadzono zadnej liczby");
  }
  EXPECT_TRUE(Numbers.empty());
  EXPECT_EQ(EnteredText, "abc");
}

TEST_F(Compute, ExtremesOfAnEmptyListRaiseAndChangeNothing) {
  ExpectNothingEnteredError([] { ComputeExtremes(); });
}

TEST_F(Compute, AverageOfAnEmptyListRaisesAndChangesNothing) {
  ExpectNothingEnteredError([] { ComputeAverage(); });
}

}  // namespace
