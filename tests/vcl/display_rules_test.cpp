// The title rule and the error box's text.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// Beyond ASCII every character after the first takes Unicode's simple
// lowercase mapping, the same under every locale; the first keeps its case
// even when it is more than one byte long.
INSTANTIATE_TEST_SUITE_P(
    Unicode, TitleRule,
    ::testing::Values(TitleCase{"/usr/bin/A\u00C9\u00CE\u00D5", "A\u00E9\u00EE\u00F5"},          // AÉÎÕ: Aéîõ
                      TitleCase{"\u00C9COLE.EXE", "\u00C9cole"},                                  // École
                      TitleCase{"\u0141\u00D3D\u0179", "\u0141\u00F3d\u017A"},                 // Łódź
                      TitleCase{"\u0130STANBUL", "\u0130stanbul"},                                // no locale's dotless i
                      TitleCase{"I\u015EIK", "I\u015Fik"},                                      // IŞIK: Işik
                      TitleCase{"\u01C4\u01C4\u01C5", "\u01C4\u01C6\u01C6"},                    // DŽ digraphs
                      TitleCase{"\u0391\u0398\u0397\u039D\u0391", "\u0391\u03B8\u03B7\u03BD\u03B1"},  // Greek
                      TitleCase{"\u041C\u041E\u0421\u041A\u0412\u0410", "\u041C\u043E\u0441\u043A\u0432\u0430"},
                      TitleCase{"\u0531\u0532\u0533", "\u0531\u0562\u0563"},                    // Armenian
                      TitleCase{"\u1C90\u1C91", "\u1C90\u10D1"},                                // Georgian Mtavruli
                      TitleCase{"\uFF21\uFF22\uFF23", "\uFF21\uFF42\uFF43"},                    // full width
                      TitleCase{"\U00010400\U00010400", "\U00010400\U00010428"},                  // Deseret
                      TitleCase{"\u00DF\u1E9E", "\u00DF\u00DF"},                                // capital sharp s
                      TitleCase{"\u00C0\u00D7\u00DE\u00FF", "\u00C0\u00D7\u00FE\u00FF"},       // × has no case
                      TitleCase{"A\xFF\xC3" "B\xED\xA0\x80", "A\xFF\xC3" "b\xED\xA0\x80"}));       // no UTF-8: kept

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

namespace {

// Every byte one unit wide: the rule's decisions, without a font.
int BytesWide(std::string_view piece) { return static_cast<int>(piece.size()); }

struct BreakCase {
  const char* text;
  int widest;
  const char* shown;  // with "|" as the mark
};

class LongWordRule : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LongWordRule, OnlyWordsWiderThanTheLimitAreCutIntoPiecesThatFit) {
  EXPECT_EQ(vcl::WithBreaksInLongWords(GetParam().text, GetParam().widest, "|", BytesWide), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LongWordRule,
    ::testing::Values(
        // Words that fit stay whole, however long the text.
        BreakCase{"'12a' is not a valid integer value.", 10, "'12a' is not a valid integer value."},
        // The word just at the limit stays; one byte more and it is cut where the limit is.
        BreakCase{"'1234' x", 6, "'1234' x"}, BreakCase{"'12345' x", 6, "'12345|' x"},
        BreakCase{"12345678901234", 4, "1234|5678|9012|34"},
        // The white space between words, line breaks and tabs included, is kept as it is.
        BreakCase{"ab  cdefgh\n\tij", 3, "ab  cde|fgh\n\tij"},
        // A character of several bytes is never split ("źżź", 2 bytes each), and a
        // piece holds one character even where that alone is too wide.
        BreakCase{"\xC5\xBA\xC5\xBC\xC5\xBA", 4, "\xC5\xBA\xC5\xBC|\xC5\xBA"},
        BreakCase{"\xC5\xBA\xC5\xBC", 1, "\xC5\xBA|\xC5\xBC"}, BreakCase{"", 1, ""},
        BreakCase{"   ", 0, "   "}));

TEST(LongWordRule, MeasuresWholeWordsFirst) {
  std::vector<std::string> measured;
  vcl::WithBreaksInLongWords("one two  three", 100, "|", [&](std::string_view piece) {
    measured.emplace_back(piece);
    return 0;
  });
  EXPECT_EQ(measured, (std::vector<std::string>{"one", "two", "three"}));
}

}  // namespace
