// The stored-layout reader: what a good layout sets and binds, and the
// message, with its line, of every kind of mistake.
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "vcl/forms.h"
#include "vcl/layout.h"
#include "vcl/stdctrls.h"

namespace {

using vcl::TButton;
using vcl::TEdit;
using vcl::TLabel;

class TReaderForm : public vcl::TForm {
 public:
  static constexpr std::string_view kClassName = "TReaderForm";
  using TForm::TForm;
  TLabel* Label1 = nullptr;
  TEdit* Edit1 = nullptr;
  TButton* Button1 = nullptr;
  int clicks = 0;
  void Button1Click(vcl::TObject* sender) {
    ++clicks;
    EXPECT_EQ(sender, Button1);
  }
  void OtherClick(vcl::TObject*) { clicks += 100; }
  static const vcl::PublishedTable<TReaderForm>& Published() {
    static const vcl::PublishedTable<TReaderForm> table(
        "TReaderForm", {vcl::Field("Label1", &TReaderForm::Label1), vcl::Field("Edit1", &TReaderForm::Edit1),
                        vcl::Field("Button1", &TReaderForm::Button1),
                        vcl::Method("Button1Click", &TReaderForm::Button1Click),
                        vcl::Method("OtherClick", &TReaderForm::OtherClick)});
    return table;
  }
};

void Read(TReaderForm& form, std::string_view text) {
  vcl::ReadStoredLayout(form, vcl::LayoutSource{"test.layout", text}, TReaderForm::Published());
}

// Each limit itself is a good value; one past it is a mistake (the table
// of mistakes below has those).
TEST(LayoutReader, TakesEveryValueUpToItsLimitsInclusive) {
  struct Case {
    const char* window;  // properties of the window
    const char* edit;    // properties of its edit box
    std::function<bool(const TReaderForm&)> holds;
  };
  const Case cases[] = {
      {"Left: -32767 Top: -32767", "", [](const TReaderForm& f) { return f.Left() == -32767 && f.Top() == -32767; }},
      {"Left: 32767 Top: 32767", "", [](const TReaderForm& f) { return f.Left() == 32767 && f.Top() == 32767; }},
      {"Width: 0 Height: 0", "", [](const TReaderForm& f) { return f.Width() == 0 && f.Height() == 0; }},
      {"Width: 32767 Height: 32767", "",
       [](const TReaderForm& f) { return f.Width() == 32767 && f.Height() == 32767; }},
      {"Color: 0", "", [](const TReaderForm& f) { return f.Color() == 0u; }},
      {"Color: 0xFFFFFF", "", [](const TReaderForm& f) { return f.Color() == 0xFFFFFFu; }},
      {"Font: { Height: 1 }", "", [](const TReaderForm& f) { return f.Font().Height == 1; }},
      {"Font: { Height: 1000 }", "", [](const TReaderForm& f) { return f.Font().Height == 1000; }},
      {"", "TabOrder: 0", [](const TReaderForm& f) { return f.Edit1->TabOrder() == 0; }},
      {"", "TabOrder: 32767", [](const TReaderForm& f) { return f.Edit1->TabOrder() == 32767; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + c.edit);
    TReaderForm form(nullptr);
    const std::string text = std::string("F: TReaderForm {\n ") + c.window + "\n Label1: TLabel {}\n Edit1: TEdit { " +
                             c.edit + " }\n Button1: TButton {}\n}";
    EXPECT_NO_THROW(Read(form, text));
    EXPECT_TRUE(c.holds(form));
  }
}

// Controls that follow their window's font take the one the layout gives
// the window, whichever comes first in it; one with a font of its own keeps that.
TEST(LayoutReader, ControlsFollowTheWindowsStoredFontUnlessTheyHaveTheirOwn) {
  TReaderForm form(nullptr);
  Read(form, R"(F: TReaderForm {
  Label1: TLabel { Font: { Name: "Times New Roman" Height: 16 } }
  Edit1: TEdit {}
  Font: { Name: "Tahoma" Height: 13 Style: [fsBold] }
  Button1: TButton {}
})");
  EXPECT_EQ(form.Font().Name, "Tahoma");
  EXPECT_EQ(form.Edit1->Font(), form.Font());
  EXPECT_EQ(form.Button1->Font(), form.Font());
  EXPECT_EQ(form.Label1->Font().Name, "Times New Roman");
  EXPECT_FALSE(form.Label1->ParentFont());
}

TEST(LayoutReader, SetsEveryKindOfPropertyAndBindsMembersAndHandlers) {
  TReaderForm form(nullptr);
  Read(form, R"(// a window
F: TReaderForm {
  Left: 71 Top: 186 Width: 400 Height: 235
  Caption: "Say \"hi\"\\\t\x41"  /* escapes */
  Color: clBtnFace
  Font: { Name: "MS Sans Serif" Height: 11 Color: clWindowText Charset: DEFAULT_CHARSET Style: [] }
  Label1: TLabel {
    Left: 16 Top: 48 Width: 56 Height: 19
    Caption: "Minimum"
    Font: { Name: "Times New Roman" Family: ffSerif Height: 16 Color: 0x102030 Charset: DEFAULT_CHARSET
            Style: [fsBold, fsUnderline] }
    ParentFont: false
    FocusControl: Edit1   // defined further down
  }
  Edit1: TEdit { Left: -5 Top: 0 Width: 73 Height: 21 Text: "x" TabOrder: 1 TabStop: false Color: clWindow }
  Button1: TButton { Caption: "Go" TabOrder: 0 OnClick: Button1Click ParentFont: true }
}
)");
  EXPECT_EQ(form.Name(), "F");
  EXPECT_EQ(form.Caption(), "Say \"hi\"\\\tA");
  EXPECT_EQ(form.BoundsRect(), (vcl::driver::Rect{71, 186, 400, 235}));
  EXPECT_EQ(form.Color(), vcl::clBtnFace);
  EXPECT_EQ(form.Font().Name, "MS Sans Serif");
  EXPECT_EQ(form.Font().Height, 11);

  ASSERT_NE(form.Label1, nullptr);
  ASSERT_NE(form.Edit1, nullptr);
  ASSERT_NE(form.Button1, nullptr);
  // Created in stored order, owned by and standing on the window.
  ASSERT_EQ(form.ComponentCount(), 3);
  EXPECT_EQ(form.Components(0), form.Label1);
  EXPECT_EQ(form.Components(2), form.Button1);
  EXPECT_EQ(form.Controls(1), form.Edit1);
  EXPECT_EQ(form.Edit1->Parent(), &form);
  EXPECT_EQ(form.Label1->Name(), "Label1");

  EXPECT_EQ(form.Label1->Font().Name, "Times New Roman");
  EXPECT_EQ(form.Label1->Font().Height, 16);
  EXPECT_EQ(form.Label1->Font().Color, 0x102030u);
  EXPECT_EQ(form.Label1->Font().Style, (vcl::TFontStyles{true, false, true, false}));
  EXPECT_EQ(form.Label1->Font().Family, vcl::TFontFamily::Serif);
  EXPECT_EQ(form.Font().Family, vcl::TFontFamily::SansSerif);  // not given: the default kind
  EXPECT_FALSE(form.Label1->ParentFont());
  EXPECT_EQ(form.Label1->FocusControl(), form.Edit1);
  EXPECT_EQ(form.Edit1->AccessibleName(), "Minimum");
  EXPECT_EQ(form.Edit1->Left(), -5);
  EXPECT_EQ(form.Edit1->Text(), "x");
  EXPECT_EQ(form.Edit1->TabOrder(), 1);
  EXPECT_FALSE(form.Edit1->TabStop());
  EXPECT_EQ(form.Edit1->Color(), vcl::clWindow);
  EXPECT_EQ(form.Edit1->Font().Name, "MS Sans Serif");  // not given: the window's
  EXPECT_EQ(form.Button1->TabOrder(), 0);

  form.Button1->Click();
  EXPECT_EQ(form.clicks, 1);
}

struct BadLayout {
  const char* name;
  const char* text;
  const char* message;
};

class LayoutErrors : public ::testing::TestWithParam<BadLayout> {};

TEST_P(LayoutErrors, NameTheMistakeAndItsLine) {
  TReaderForm form(nullptr);
  try {
    Read(form, GetParam().text);
    FAIL() << "read without an error";
  } catch (const vcl::ELayoutError& e) {
    EXPECT_EQ(e.Message(), GetParam().message);
  }
}

// Three members that every complete layout has to give.
#define MEMBERS "Label1: TLabel {}\nEdit1: TEdit {}\nButton1: TButton {}\n"

INSTANTIATE_TEST_SUITE_P(
    Kinds, LayoutErrors,
    ::testing::Values(
        // meaning
        BadLayout{"UnknownProperty", "F: TReaderForm {\n Label1: TLabel {\n  Colour: clBtnFace\n }\n}",
                  "test.layout:3: unknown property 'Colour' of TLabel"},
        BadLayout{"PropertyOfAnotherClass", "F: TReaderForm {\n Label1: TLabel { Text: \"x\" }\n}",
                  "test.layout:2: unknown property 'Text' of TLabel"},
        BadLayout{"TabOrderOnALabel", "F: TReaderForm {\n Label1: TLabel { TabOrder: 1 }\n}",
                  "test.layout:2: unknown property 'TabOrder' of TLabel"},
        BadLayout{"OnClickOnAnEdit", "F: TReaderForm {\n Edit1: TEdit {\n OnClick: Button1Click }\n}",
                  "test.layout:3: unknown property 'OnClick' of TEdit"},
        BadLayout{"UnknownPropertyOfTheWindow", "F: TReaderForm {\n\n Text: \"x\"\n}",
                  "test.layout:3: unknown property 'Text' of TReaderForm"},
        BadLayout{"UnknownClass", "F: TReaderForm {\n Label1: TPanel {}\n}", "test.layout:2: unknown class 'TPanel'"},
        BadLayout{"UnknownMember", "F: TReaderForm {\n Label9: TLabel {}\n}",
                  "test.layout:2: TReaderForm has no member 'Label9'"},
        BadLayout{"HandlerAsControl", "F: TReaderForm {\n Button1Click: TButton {}\n}",
                  "test.layout:2: 'Button1Click' of TReaderForm is a handler, not a field"},
        BadLayout{"MemberOfAnotherClass", "F: TReaderForm {\n Edit1: TButton {}\n}",
                  "test.layout:2: member 'Edit1' of TReaderForm is a TEdit, not a TButton"},
        BadLayout{"UnknownHandler", "F: TReaderForm {\n Button1: TButton {\n  OnClick: Button9Click\n }\n}",
                  "test.layout:3: unknown handler 'Button9Click' of TReaderForm"},
        BadLayout{"FieldAsHandler", "F: TReaderForm {\n Button1: TButton { OnClick: Edit1 }\n}",
                  "test.layout:2: 'Edit1' of TReaderForm is a field, not a handler"},
        BadLayout{"HandlerAsText", "F: TReaderForm {\n Button1: TButton { OnClick: \"Button1Click\" }\n}",
                  "test.layout:2: 'OnClick' of TButton needs the name of a handler, not a text"},
        BadLayout{"DuplicateName", "F: TReaderForm {\n Label1: TLabel {}\n Label1: TLabel {}\n}",
                  "test.layout:3: duplicate name 'Label1' (first at line 2)"},
        BadLayout{"ControlNamedLikeTheWindow", "Label1: TReaderForm {\n Label1: TLabel {}\n}",
                  "test.layout:2: duplicate name 'Label1' (first at line 1)"},
        BadLayout{"DuplicateProperty", "F: TReaderForm {\n Label1: TLabel {\n  Left: 1\n  Left: 2\n }\n}",
                  "test.layout:4: property 'Left' of TLabel given twice (first at line 3)"},
        BadLayout{"DuplicateFontProperty", "F: TReaderForm {\n Font: { Height: 1\n Height: 2 }\n}",
                  "test.layout:3: property 'Height' of TFont given twice (first at line 2)"},
        BadLayout{"MemberWithoutControl", "F: TReaderForm {\n Label1: TLabel {}\n Edit1: TEdit {}\n}",
                  "test.layout:4: member 'Button1' of TReaderForm has no control in the layout"},
        BadLayout{"WrongWindowClass", "F: TForm1 {\n" MEMBERS "}",
                  "test.layout:1: the layout describes a TForm1, not a TReaderForm"},
        BadLayout{"ControlsInsideAControl", "F: TReaderForm {\n Label1: TLabel {\n  Edit1: TEdit {}\n }\n}",
                  "test.layout:3: a TLabel cannot hold controls"},
        BadLayout{"FocusControlUnknown",
                  "F: TReaderForm {\n Label1: TLabel { FocusControl: Edit9 }\n Edit1: TEdit {}\n Button1: TButton {}\n}",
                  "test.layout:2: 'FocusControl' of Label1: no control 'Edit9'"},
        BadLayout{"FocusControlOnALabel",
                  "F: TReaderForm {\n Label1: TLabel {\n FocusControl: Label1 }\n Edit1: TEdit {}\n Button1: TButton {}\n}",
                  "test.layout:3: 'FocusControl' of Label1: 'Label1' cannot take the focus"},
        BadLayout{"DuplicateTabOrder", "F: TReaderForm {\n Edit1: TEdit { TabOrder: 0 }\n Button1: TButton { TabOrder: 0 }\n}",
                  "test.layout:3: TabOrder 0 of Button1 is already given at line 2"},
        // values
        BadLayout{"TextForNumber", "F: TReaderForm {\n Left: \"71\"\n}",
                  "test.layout:2: 'Left' of TReaderForm needs a whole number, not a text"},
        BadLayout{"NumberForText", "F: TReaderForm {\n Caption: 5\n}",
                  "test.layout:2: 'Caption' of TReaderForm needs a text in quotes, not a number"},
        BadLayout{"NotABoolean", "F: TReaderForm {\n Label1: TLabel { ParentFont: yes }\n}",
                  "test.layout:2: 'ParentFont' of TLabel needs true or false, not 'yes'"},
        BadLayout{"NegativeWidth", "F: TReaderForm {\n Width: -1\n}",
                  "test.layout:2: 'Width' of TReaderForm must be from 0 to 32767, not -1"},
        BadLayout{"HugeLeft", "F: TReaderForm {\n Left: 40000\n}",
                  "test.layout:2: 'Left' of TReaderForm must be from -32767 to 32767, not 40000"},
        BadLayout{"UnknownColour", "F: TReaderForm {\n Color: clPink\n}",
                  "test.layout:2: unknown colour 'clPink' for 'Color' of TReaderForm"},
        BadLayout{"ColourOutOfRange", "F: TReaderForm {\n Color: 0x1000000\n}",
                  "test.layout:2: 'Color' of TReaderForm must be from 0 to 16777215, not 16777216"},
        BadLayout{"FontNotAGroup", "F: TReaderForm {\n Font: \"Arial\"\n}",
                  "test.layout:2: 'Font' of TReaderForm needs a group { Name: ... Height: ... }, not a text"},
        BadLayout{"UnknownFontProperty", "F: TReaderForm {\n Font: {\n Size: 8 }\n}",
                  "test.layout:3: unknown property 'Size' of TFont"},
        BadLayout{"ZeroFontHeight", "F: TReaderForm {\n Font: { Height: 0 }\n}",
                  "test.layout:2: 'Height' of TFont must be from 1 to 1000, not 0"},
        BadLayout{"EmptyFontName", "F: TReaderForm {\n Font: { Name: \"\" }\n}",
                  "test.layout:2: 'Name' of TFont must not be empty"},
        BadLayout{"UnknownStyle", "F: TReaderForm {\n Font: { Style: [fsBold, fsBlink] }\n}",
                  "test.layout:2: unknown font style 'fsBlink'"},
        BadLayout{"StyleTwice", "F: TReaderForm {\n Font: { Style: [fsBold, fsBold] }\n}",
                  "test.layout:2: font style 'fsBold' given twice"},
        BadLayout{"UnknownFamily", "F: TReaderForm {\n Font: { Family: ffScript }\n}",
                  "test.layout:2: unknown font family 'ffScript' for 'Family' of TFont"},
        BadLayout{"UnknownCharset", "F: TReaderForm {\n Font: { Charset: ANSI_CHARSET }\n}",
                  "test.layout:2: unknown character set 'ANSI_CHARSET' for 'Charset' of TFont"},
        // syntax
        BadLayout{"Empty", "  // nothing\n", "test.layout:2: the layout is empty"},
        BadLayout{"MissingColon", "F: TReaderForm {\n Label1 TLabel {}\n}",
                  "test.layout:2: expected ':' after 'Label1', found 'TLabel'"},
        BadLayout{"MissingClass", "F: {\n}", "test.layout:1: expected the class of 'F', found '{'"},
        BadLayout{"NotClosed", "F: TReaderForm {\n Label1: TLabel {}\n", "test.layout:3: 'F' (line 1) not closed with '}'"},
        BadLayout{"MissingValue", "F: TReaderForm {\n Left:\n}", "test.layout:3: expected a value for 'Left', found '}'"},
        BadLayout{"TextNotClosed", "F: TReaderForm {\n Caption: \"Form1\n}", "test.layout:2: text not closed with '\"'"},
        BadLayout{"UnknownEscape", "F: TReaderForm {\n Caption: \"a\\qb\"\n}", "test.layout:2: unknown escape '\\q'"},
        BadLayout{"ShortHexEscape", "F: TReaderForm {\n Caption: \"\\x4\"\n}",
                  "test.layout:2: '\\x' needs two hexadecimal digits"},
        BadLayout{"StrayCharacter", "F: TReaderForm {\n Left = 71\n}", "test.layout:2: unexpected character '='"},
        BadLayout{"AfterTheWindow", "F: TReaderForm {\n}\nG: TReaderForm {}",
                  "test.layout:3: unexpected 'G' after the window's closing '}'"},
        BadLayout{"CommentNotClosed", "F: TReaderForm {\n /* Left: 1\n}", "test.layout:2: comment not closed with '*/'"},
        BadLayout{"NumberTooLarge", "F: TReaderForm {\n Left: 99999999999\n}", "test.layout:2: number out of range"},
        BadLayout{"HexTooLarge", "F: TReaderForm {\n Left: 0x100000000\n}", "test.layout:2: number out of range"},
        BadLayout{"NumberPastAnyWidth", "F: TReaderForm {\n Left: -123456789012345678901234567890\n}",
                  "test.layout:2: number out of range"},
        BadLayout{"NumberWithUnit", "F: TReaderForm {\n Left: 12px\n}", "test.layout:2: bad number '12p'"},
        BadLayout{"SetNotClosed", "F: TReaderForm {\n Font: { Style: [fsBold fsItalic] }\n}",
                  "test.layout:2: expected ']' closing the set of 'Font.Style', found 'fsItalic'"},
        BadLayout{"GroupNotClosed", "F: TReaderForm {\n Font: { Height: 3\n",
                  "test.layout:2: the value of 'Font' not closed with '}'"}),
    [](const auto& info) { return std::string(info.param.name); });

// A single-byte locale in which the C library counts 0xE9 ('é') as a
// letter, made in the test's own folder when the system has none. Windows
// names its locales by code page; in 1252, as in ISO-8859-1, 0xE9 is 'é'.
bool UseLatin1Locale() {
#ifdef _WIN32
  for (const char* name : {"English_United States.1252", ".1252"})
    if (std::setlocale(LC_CTYPE, name) != nullptr) return true;
  return false;
#else
  for (const char* name : {"de_DE.ISO-8859-1", "en_US.ISO-8859-1", "fr_FR.ISO-8859-1"})
    if (std::setlocale(LC_CTYPE, name) != nullptr) return true;
  if (!std::filesystem::exists("/usr/share/i18n/locales/en_US")) return false;
  // One folder per process: the suites run side by side (plain and sanitized).
  const std::string folder = ::testing::TempDir() + "layout_locales." + std::to_string(::getpid());
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const std::string make = "localedef -i en_US -f ISO-8859-1 '" + folder + "/en_US.ISO-8859-1' >/dev/null 2>&1";
  bool made = std::system(make.c_str()) == 0;
  if (made) {
    ::setenv("LOCPATH", folder.c_str(), 1);
    made = std::setlocale(LC_CTYPE, "en_US.ISO-8859-1") != nullptr;
    ::unsetenv("LOCPATH");
  }
  // The locale stays in memory once set.
  std::filesystem::remove_all(folder, ignored);
  return made;
#endif
}

// The toolkit sets the user's locale before any layout is read: names and
// numbers must not follow it.
TEST(LayoutSyntax, NamesAreAsciiWhateverTheLocale) {
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  if (!UseLatin1Locale()) GTEST_SKIP() << "no ISO-8859-1 locale here (Debian: the locales package)";
  EXPECT_NE(std::isalpha(0xE9), 0);  // the locale does what the test needs
  TReaderForm form(nullptr);
  try {
    Read(form, "F: TReaderForm {\n Capti\xE9on: \"x\"\n}");
    ADD_FAILURE() << "accepted";
  } catch (const vcl::ELayoutError& e) {
    EXPECT_EQ(e.Message(), "test.layout:2: unexpected character code 233");
  }
  std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(LayoutErrors, ReportTheLineSeparately) {
  TReaderForm form(nullptr);
  try {
    Read(form, "F: TReaderForm {\n\n\n Colour: clBtnFace\n}");
    FAIL();
  } catch (const vcl::ELayoutError& e) {
    EXPECT_EQ(e.Line(), 4);
    EXPECT_EQ(e.What(), "unknown property 'Colour' of TReaderForm");
  }
}

class TDoubleForm : public vcl::TForm {
 public:
  using TForm::TForm;
  TEdit* Edit1 = nullptr;
};

TEST(LayoutErrors, ATableThatPublishesANameTwiceIsRejected) {
  TDoubleForm form(nullptr);
  const vcl::PublishedTable<TDoubleForm> table(
      "TDoubleForm", {vcl::Field("Edit1", &TDoubleForm::Edit1), vcl::Field("Edit1", &TDoubleForm::Edit1)});
  try {
    vcl::ReadStoredLayout(form, {"d.layout", "F: TDoubleForm {\n Edit1: TEdit {}\n}"}, table);
    FAIL();
  } catch (const vcl::ELayoutError& e) {
    EXPECT_EQ(e.Message(), "d.layout:1: TDoubleForm publishes 'Edit1' twice");
  }
}

}  // namespace
