#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "numbers/limits.h"
#include "numbers/number_list.h"
#include "tests/unit/failing_allocation.h"
#include "tests/unit/number_list_fixture.h"
#include "vcl/sysutils.h"

namespace {

using Entry = NumberListTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct SourceBroke {
  int code;
};

// Every other test starts from the fixture's reset; what the program itself
// starts with is seen in a fresh process: the death test's child runs this
// binary again, up to here and nothing else.
TEST(ProgramStart, NothingEnteredAndTheFullLimit) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string state = std::to_string(Numbers.size()) + " numbers, text '" + EnteredText + "', limit " +
                                  std::to_string(NumbersLimit()) + "\n";
        std::fputs(state.c_str(), stderr);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^0 numbers, text '', limit 2147483647\n$");
  GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(Entry, AppendsInOrderOfEntryAndKeepsTheText) {
  Enter("15");
  Enter("  -7");
  Enter("15");
  Enter("$10");
  EXPECT_THAT(Numbers, ElementsAre(15, -7, 15, 16));
  EXPECT_EQ(EnteredText, "$10");
}

TEST_F(Entry, FailedConversionAddsNothingAndKeepsTheRejectedText) {
  Enter("5");
  try {
    Enter("12a");
    FAIL() << "accepted";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'12a' is not a valid integer value");
  }
  EXPECT_THAT(Numbers, ElementsAre(5));
  EXPECT_EQ(EnteredText, "12a");

  Enter("7");
  EXPECT_THAT(Numbers, ElementsAre(5, 7));
  EXPECT_EQ(EnteredText, "7");
}

TEST_F(Entry, CancelledDialogLeavesNoZeroBehind) {
  Enter("5");
  EXPECT_THROW(Enter(""), EConvertError);
  Enter("7");
  EXPECT_THAT(Numbers, ElementsAre(5, 7));
  const Extremes extremes = ComputeExtremes();
  EXPECT_EQ(extremes.Minimum, "5");
  EXPECT_EQ(extremes.Maximum, "7");
}

TEST_F(Entry, FailingSourcePassesItsErrorThroughAndChangesNothing) {
  Enter("3");
  Enter("4");
  try {
    EnterNumber([]() -> std::string { throw SourceBroke{42}; });
    FAIL() << "no error";
  } catch (const SourceBroke& e) {
    EXPECT_EQ(e.code, 42);
  }
  EXPECT_THAT(Numbers, ElementsAre(3, 4));
  EXPECT_EQ(EnteredText, "4");

  // Also an error of the program's own kind comes through as it was raised.
  try {
    EnterNumber([]() -> std::string { throw EConvertError("from the source"); });
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "from the source");
  }
  EXPECT_THAT(Numbers, ElementsAre(3, 4));
  EXPECT_EQ(EnteredText, "4");
}

// Runs an entry that must fail for want of room and checks that nothing
// moved. Allocations above `fail_above` bytes fail during the entry.
void ExpectOutOfMemoryWithoutAskingTheSource(std::size_t fail_above = SIZE_MAX) {
  const std::vector<int32_t> before = Numbers;
  const std::string text_before = EnteredText;
  bool asked = false;
  const TextSource source = [&asked] {
    asked = true;
    return std::string("1");
  };
  bool out_of_memory = false;
  std::string message;
  {
    FailAllocationsAbove failing(fail_above);
    try {
      EnterNumber(source);
    } catch (const EOutOfMemory& e) {
      out_of_memory = true;
      message = e.Message();  // short enough to need no allocation
    }
  }
  EXPECT_TRUE(out_of_memory);
  EXPECT_EQ(message, "Out of memory");
  EXPECT_FALSE(asked);
  EXPECT_EQ(Numbers, before);
  EXPECT_EQ(EnteredText, text_before);
}

TEST_F(Entry, FullListRaisesOutOfMemoryBeforeAskingTheSource) {
  SetNumbersLimitForTests(2);
  Enter("1");
  Enter("2");
  ExpectOutOfMemoryWithoutAskingTheSource();
  // Room to spare in memory does not lift the limit.
  Numbers.reserve(100);
  ExpectOutOfMemoryWithoutAskingTheSource();
}

TEST_F(Entry, ZeroLimitRejectsTheFirstEntry) {
  SetNumbersLimitForTests(0);
  ExpectOutOfMemoryWithoutAskingTheSource();
}

TEST_F(Entry, FailedAllocationRaisesOutOfMemory) {
  ExpectOutOfMemoryWithoutAskingTheSource(0);
  Enter("1");
  Enter("2");
  Enter("3");
  Numbers.shrink_to_fit();
  ASSERT_EQ(Numbers.capacity(), Numbers.size());
  ExpectOutOfMemoryWithoutAskingTheSource(0);
  EXPECT_THAT(Numbers, ElementsAre(1, 2, 3));
}

TEST_F(Entry, TakesExactlyOneMoreWhenNoSpareRoomCanBeHad) {
  for (int i = 0; i < 1000; ++i) Enter(std::to_string(i));
  Numbers.shrink_to_fit();
  {
    FailAllocationsAbove more_than_one_element(sizeof(int32_t) * 1001);
    Enter("-1");
  }
  EXPECT_EQ(Numbers.size(), 1001u);
  EXPECT_EQ(Numbers.back(), -1);
}

TEST_F(Entry, ReleaseEmptiesTextAndList) {
  Enter("1");
  EXPECT_THROW(Enter("x"), EConvertError);
  ReleaseNumbers();
  EXPECT_EQ(EnteredText, "");
  EXPECT_THAT(Numbers, IsEmpty());
  EXPECT_EQ(Numbers.capacity(), 0u);
}

}  // namespace
