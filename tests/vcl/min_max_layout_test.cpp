// The program's own window read from the real min_max.layout, headless:
// every stored value, the bindings, and the three buttons on the fake platform.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numbers/number_list.h"
#include "tests/vcl/core_fixture.h"
#include "window/min_max.h"

namespace {

using ::testing::ExitedWithCode;
using ::testing::HasSubstr;
using vcl::TControl;
using vcl::TWinControl;

class MinMaxWindow : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ReleaseNumbers();
    app->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
  }
  void TearDown() override {
    Form1 = nullptr;
    CoreTest::TearDown();
    ReleaseNumbers();
  }
  // Peers are made in the order the controls were created.
  fake::FakeControl& PeerOf(const TControl* control) {
    for (int i = 0; i < Form1->ControlCount(); ++i)
      if (Form1->Controls(i) == control) return *Window().controls.at(static_cast<std::size_t>(i));
    throw std::runtime_error("no peer");
  }
};

vcl::TFont Font(const char* name, vcl::TFontFamily family, int height) {
  vcl::TFont f;
  f.Name = name;
  f.Family = family;
  f.Height = height;
  f.Color = vcl::clWindowText;
  f.Charset = vcl::TFontCharset::Default;
  f.Style = {};
  return f;
}

TEST_F(MinMaxWindow, TheWindowHasItsStoredPlaceTitleColourAndFont) {
  EXPECT_EQ(app->MainForm(), Form1);
  EXPECT_EQ(Form1->Name(), "Form1");
  EXPECT_EQ(Form1->ClassName(), "TForm1");
  EXPECT_EQ(Form1->BoundsRect(), (vcl::driver::Rect{71, 186, 400, 235}));
  EXPECT_EQ(Form1->Caption(), "Form1");
  EXPECT_EQ(Form1->Color(), vcl::clBtnFace);
  EXPECT_EQ(Form1->Font(), Font("MS Sans Serif", vcl::TFontFamily::SansSerif, 11));
}

TEST_F(MinMaxWindow, MembersAreTheControlsInStoredOrder) {
  const std::vector<TControl*> members = {Form1->Label1, Form1->Label2, Form1->Label3, Form1->Label4,
                                          Form1->Edit1,  Form1->Edit2,  Form1->Edit3,  Form1->Button1,
                                          Form1->Button2, Form1->Button3};
  const std::vector<std::string> names = {"Label1", "Label2", "Label3", "Label4",  "Edit1",
                                          "Edit2",  "Edit3",  "Button1", "Button2", "Button3"};
  ASSERT_EQ(Form1->ComponentCount(), 10);
  ASSERT_EQ(Form1->ControlCount(), 10);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(names[static_cast<std::size_t>(i)]);
    ASSERT_NE(members[static_cast<std::size_t>(i)], nullptr);
    EXPECT_EQ(Form1->Components(i), members[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Form1->Controls(i), members[static_cast<std::size_t>(i)]);
    EXPECT_EQ(members[static_cast<std::size_t>(i)]->Name(), names[static_cast<std::size_t>(i)]);
    EXPECT_EQ(members[static_cast<std::size_t>(i)]->Owner(), Form1);
  }
}

struct StoredControl {
  const char* name;
  vcl::driver::Rect bounds;
  const char* text;
  vcl::TFont font;
  int tabOrder;  // -1: takes no focus
};

TEST_F(MinMaxWindow, EveryControlHasItsStoredPositionTextFontAndTabOrder) {
  const vcl::TFont sans = Font("MS Sans Serif", vcl::TFontFamily::SansSerif, 11);
  const StoredControl table[] = {
      {"Label1", {8, 8, 374, 21}, "Wyznaczanie minimum, maksimum oraz sredniej n", Font("Times New Roman", vcl::TFontFamily::Serif, 19), -1},
      {"Label2", {16, 48, 56, 19}, "Minimum", Font("Times New Roman", vcl::TFontFamily::Serif, 16), -1},
      {"Label3", {16, 96, 67, 19}, "Maksimum", Font("Times New Roman", vcl::TFontFamily::Serif, 16), -1},
      {"Label4", {16, 144, 46, 19}, "Srednia", Font("Times New Roman", vcl::TFontFamily::Serif, 16), -1},
      {"Edit1", {88, 48, 73, 21}, "", sans, 0},
      {"Edit2", {88, 96, 73, 21}, "", sans, 1},
      {"Edit3", {88, 144, 73, 21}, "", sans, 2},
      {"Button1", {176, 64, 113, 25}, "Wprowadz dane", sans, 3},
      {"Button2", {176, 128, 113, 25}, "Koniec", sans, 4},
      {"Button3", {176, 96, 113, 25}, "Oblicz", sans, 5},
  };
  for (const StoredControl& s : table) {
    SCOPED_TRACE(s.name);
    auto* c = dynamic_cast<TControl*>(Form1->FindComponent(s.name));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Parent(), Form1);
    EXPECT_EQ(c->BoundsRect(), s.bounds);
    EXPECT_EQ(c->Font(), s.font);
    if (auto* label = dynamic_cast<vcl::TLabel*>(c)) {
      EXPECT_EQ(label->Caption(), s.text);
      EXPECT_FALSE(label->ParentFont());
    } else if (auto* edit = dynamic_cast<vcl::TEdit*>(c)) {
      EXPECT_EQ(edit->Text(), s.text);
      EXPECT_TRUE(edit->ParentFont());
    } else if (auto* button = dynamic_cast<vcl::TButton*>(c)) {
      EXPECT_EQ(button->Caption(), s.text);
      EXPECT_TRUE(button->ParentFont());
    } else {
      ADD_FAILURE() << "unexpected class " << c->ClassName();
    }
    auto* win = dynamic_cast<TWinControl*>(c);
    EXPECT_EQ(win != nullptr, s.tabOrder >= 0);
    if (win != nullptr) {
      EXPECT_EQ(win->TabOrder(), s.tabOrder);
      EXPECT_TRUE(win->TabStop());
    }
  }
}

TEST_F(MinMaxWindow, TabOrderJumpsOverOblicz) {
  const std::vector<TWinControl*> expected = {Form1->Edit1,   Form1->Edit2,   Form1->Edit3,
                                              Form1->Button1, Form1->Button2, Form1->Button3};
  EXPECT_EQ(Form1->TabOrderList(), expected);
}

TEST_F(MinMaxWindow, EachBoxCarriesItsLabelAsAccessibleName) {
  EXPECT_EQ(Form1->Label1->FocusControl(), nullptr);
  EXPECT_EQ(Form1->Label2->FocusControl(), Form1->Edit1);
  EXPECT_EQ(Form1->Label3->FocusControl(), Form1->Edit2);
  EXPECT_EQ(Form1->Label4->FocusControl(), Form1->Edit3);
  Form1->Show();
  EXPECT_EQ(PeerOf(Form1->Edit1).accessibleName, "Minimum");
  EXPECT_EQ(PeerOf(Form1->Edit2).accessibleName, "Maksimum");
  EXPECT_EQ(PeerOf(Form1->Edit3).accessibleName, "Srednia");
}

TEST_F(MinMaxWindow, EachButtonIsBoundToItsHandler) {
  fake->answers = {std::string("15")};
  Form1->Button1->Click();  // Wprowadz dane
  ASSERT_EQ(fake->queries.size(), 1u);
  EXPECT_EQ(fake->queries[0].caption, "Wprowadz liczbe");
  EXPECT_EQ(fake->queries[0].prompt, "Podaj liczbe n");
  EXPECT_EQ(fake->queries[0].initial, "");
  EXPECT_EQ(fake->queries[0].maxLength, 255);
  EXPECT_EQ(Numbers, std::vector<int32_t>{15});
  EXPECT_EQ(Form1->Edit1->Text(), "");  // entering changes nothing on the window

  Form1->Button3->Click();  // Oblicz
  EXPECT_EQ(Form1->Edit1->Text(), "15");
  EXPECT_EQ(Form1->Edit2->Text(), "15");
  EXPECT_EQ(Form1->Edit3->Text(), "15");
}

TEST_F(MinMaxWindow, APersonsSessionEntriesComputeCancelAndClose) {
  app->Initialize();
  fake->answers = {std::string("3"), std::string("1"), std::string("2"), std::nullopt};
  fake->whileRunning = [&] {
    Window().Activate();
    EXPECT_TRUE(Form1->Edit1->Focused());
    for (int i = 0; i < 3; ++i) PeerOf(Form1->Button1).UserClick();
    PeerOf(Form1->Edit1).UserType("typed, never read");
    PeerOf(Form1->Button3).UserClick();
    EXPECT_EQ(PeerOf(Form1->Edit1).text, "1");
    EXPECT_EQ(PeerOf(Form1->Edit2).text, "3");
    EXPECT_TRUE(fake->errorBoxes.empty());
    PeerOf(Form1->Button1).UserClick();  // the dialog cancelled
    ASSERT_EQ(fake->errorBoxes.size(), 1u);
    EXPECT_EQ(fake->errorBoxes[0].caption, "min_max");
    EXPECT_EQ(fake->errorBoxes[0].text, "'' is not a valid integer value.");
    EXPECT_TRUE(Window().UserClose());
  };
  app->Run();
  EXPECT_EQ(Window().bounds, (vcl::driver::Rect{71, 186, 400, 235}));
  EXPECT_EQ(Window().caption, "Form1");
  EXPECT_TRUE(app->Terminated());
}

TEST_F(MinMaxWindow, KoniecEndsTheProcessWithTheNumbersReleasedAfterTheWindow) {
  EXPECT_EXIT(
      {
        app->Initialize();
        fake->answers = {std::string("7")};
        fake->atExit = [this] {
          fake->Log("at exit: " + std::to_string(Numbers.size()) + " numbers, text '" + EnteredText + "'");
        };
        Form1->Show();
        PeerOf(Form1->Button1).UserClick();
        PeerOf(Form1->Button2).UserClick();
        std::_Exit(99);
      },
      ExitedWithCode(0), HasSubstr("DestroyWindow Form1\nShutdown\nat exit: 0 numbers, text ''\nEndProcess 0"));
}

}  // namespace
