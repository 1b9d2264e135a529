// The title rule and the error box's text.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "vcl/display_rules.h"
#include "vcl/sysutils.h"

namespace {

struct TitleCase {
  const char* path;
  const char* title;
};

class TitleRule : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleRule, FileNameWithoutDirectoryCutBeforeFirstDotRestLowerCase) {
  EXPECT_EQ(vcl::TitleFromProgramFile(GetParam().path), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TitleRule,
    ::testing::Values(TitleCase{"CALC.EXE", "Calc"}, TitleCase{"/usr/bin/min_max", "min_max"},
                      TitleCase{"MY.app.exe", "My"}, TitleCase{"C:\\Program Files\\MIN_MAX.EXE", "Min_max"},
                      TitleCase{"/opt/x.y/Tool", "Tool"},  // a dot in a directory does not cut
                      TitleCase{"/home/u/bin/mIN.MAX", "min"}, TitleCase{"/usr/bin/calc", "calc"},
                      TitleCase{"ABC123DEF", "Abc123def"}, TitleCase{".hidden", ""}, TitleCase{"", ""},
                      TitleCase{"/usr/bin/", ""}, TitleCase{"A", "A"}));

struct StopCase {
  const char* message;
  const char* shown;
};

class FullStopRule : public ::testing::TestWithParam<StopCase> {};

TEST_P(FullStopRule, AppendsAStopOnlyAfterACodeAbove46) {
  EXPECT_EQ(vcl::WithFullStop(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, FullStopRule,
    ::testing::Values(StopCase{"'' is not a valid integer value", "'' is not a valid integer value."},
                      StopCase{"Out of memory", "Out of memory."}, StopCase{"Done.", "Done."},
                      StopCase{"Stop!", "Stop!"}, StopCase{"trailing blank ", "trailing blank "},
                      StopCase{"quoted'", "quoted'"}, StopCase{"(paren)", "(paren)"}, StopCase{"a,", "a,"},
                      StopCase{"a-", "a-"}, StopCase{"slash/", "slash/."},  // '/' is 47
                      StopCase{"digit 0", "digit 0."}, StopCase{"tab\t", "tab\t"}, StopCase{"", ""},
                      StopCase{"\xC5\x9B", "\xC5\x9B."}));  // a byte above 127 counts by its code

TEST(ExceptionMessage, TakesEachKindOfErrorsText) {
  EXPECT_EQ(vcl::ExceptionMessage(std::make_exception_ptr(vcl::EConvertError("'x' is not a valid integer value"))),
            "'x' is not a valid integer value");
  EXPECT_EQ(vcl::ExceptionMessage(std::make_exception_ptr(std::bad_alloc())), "Out of memory");
  EXPECT_EQ(vcl::ExceptionMessage(std::make_exception_ptr(std::runtime_error("disk on fire"))), "disk on fire");
  EXPECT_EQ(vcl::ExceptionMessage(std::make_exception_ptr(42)), "Unknown error");
}

}  // namespace
