// The program's own window read from the real min_max.layout, headless:
// what the layout makes of the window, the bindings, and the three buttons
// on the fake platform.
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
  // The peer the core made for `control` (its events are the control's).
  fake::FakeControl& PeerOf(const TControl* control) {
    for (fake::FakeControl* peer : Window().controls)
      if (dynamic_cast<const void*>(&peer->events) == dynamic_cast<const void*>(control)) return *peer;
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

// What the layout means rather than a second copy of it: a heading over
// three rows of a label and its box, and a column of buttons beside them,
// every control inside the client area.
TEST_F(MinMaxWindow, AHeadingOverThreeLabelledBoxesAndAColumnOfButtons) {
  using vcl::TLabel;
  const vcl::TFont serif16 = Font("Times New Roman", vcl::TFontFamily::Serif, 16);
  EXPECT_EQ(Form1->Label1->Caption(), "Wyznaczanie minimum, maksimum oraz sredniej n");
  EXPECT_EQ(Form1->Label1->Font(), Font("Times New Roman", vcl::TFontFamily::Serif, 19));
  struct Row {
    TLabel* label;
    vcl::TEdit* box;
    const char* caption;
  };
  const Row rows[] = {{Form1->Label2, Form1->Edit1, "Minimum"},
                      {Form1->Label3, Form1->Edit2, "Maksimum"},
                      {Form1->Label4, Form1->Edit3, "Srednia"}};
  const auto bottom = [](const TControl* c) { return c->Top() + c->Height(); };
  const auto right = [](const TControl* c) { return c->Left() + c->Width(); };
  int previousBottom = bottom(Form1->Label1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.caption);
    EXPECT_EQ(row.label->Caption(), row.caption);
    EXPECT_EQ(row.label->Font(), serif16);
    EXPECT_FALSE(row.label->ParentFont());
    EXPECT_EQ(row.label->FocusControl(), row.box);
    // The label stands on its box's line, left of it, below the row above.
    EXPECT_EQ(row.label->Top(), row.box->Top());
    EXPECT_LT(right(row.label), row.box->Left());
    EXPECT_GT(row.box->Top(), previousBottom);
    previousBottom = bottom(row.box);
    // The boxes: one column, one size, empty, in the window's font.
    EXPECT_EQ(row.box->Left(), Form1->Edit1->Left());
    EXPECT_EQ(row.box->Width(), Form1->Edit1->Width());
    EXPECT_EQ(row.box->Height(), Form1->Edit1->Height());
    EXPECT_EQ(row.box->Text(), "");
    EXPECT_TRUE(row.box->ParentFont());
    EXPECT_EQ(row.box->Font(), Form1->Font());
  }
  // The buttons: one column right of the boxes, one size, from the top
  // "Wprowadz dane", "Oblicz", "Koniec", in the window's font; none is the
  // default or the cancel button.
  const std::vector<vcl::TButton*> column = {Form1->Button1, Form1->Button3, Form1->Button2};
  const std::vector<std::string> captions = {"Wprowadz dane", "Oblicz", "Koniec"};
  for (std::size_t i = 0; i < column.size(); ++i) {
    SCOPED_TRACE(captions[i]);
    vcl::TButton* button = column[i];
    EXPECT_EQ(button->Caption(), captions[i]);
    EXPECT_GT(button->Left(), right(Form1->Edit1));
    EXPECT_EQ(button->Left(), Form1->Button1->Left());
    EXPECT_EQ(button->Width(), Form1->Button1->Width());
    EXPECT_EQ(button->Height(), Form1->Button1->Height());
    if (i > 0) {
      EXPECT_GT(button->Top(), bottom(column[i - 1]) - 1);
    }
    EXPECT_EQ(button->Font(), Form1->Font());
    EXPECT_FALSE(button->Default());
    EXPECT_FALSE(button->Cancel());
    EXPECT_EQ(button->ModalResult(), vcl::mrNone);
  }
  // Everything lies inside the client area of a 400 x 235 window (a frame
  // of 4 pixels and a title bar of 19 at most leave 392 x 208).
  for (int i = 0; i < Form1->ControlCount(); ++i) {
    const TControl* c = Form1->Controls(i);
    SCOPED_TRACE(c->Name());
    EXPECT_GE(c->Left(), 0);
    EXPECT_GE(c->Top(), 0);
    EXPECT_LE(right(c), 392);
    EXPECT_LE(bottom(c), 208);
  }
  // The boxes take any length of text.
  EXPECT_EQ(Form1->Edit1->MaxLength(), 0);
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
