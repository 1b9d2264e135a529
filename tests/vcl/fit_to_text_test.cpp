// A window whose labels measure wider than designed grows as a whole, so
// that every label keeps the room the design gives it; within a pixel of
// the design nothing moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/vcl/core_fixture.h"
#include "vcl/stdctrls.h"

namespace {

// Two labels as the main window has them: a heading with the window's edge
// to its right, and a label with its box beside it. At 6 pixels a
// character the heading (20 characters) measures 120 and "Maksimum" 48:
// the designed widths.
constexpr std::string_view kLayout = R"(
    Form: TFitForm {
      Caption: "Fit"
      Left: 71 Top: 186 Width: 208 Height: 137
      Heading: TLabel { Left: 8 Top: 8 Width: 120 Height: 14 Caption: "Wyznaczanie minimum" }
      Label: TLabel { Left: 16 Top: 48 Width: 48 Height: 14 Caption: "Maksimum" }
      Edit: TEdit { Left: 69 Top: 48 Width: 73 Height: 21 TabOrder: 0 }
      Button: TButton { Left: 100 Top: 80 Width: 100 Height: 25 TabOrder: 1 }
    })";

class TFitForm : public vcl::TForm {
 public:
  static constexpr std::string_view kClassName = "TFitForm";
  using TForm::TForm;
  vcl::TLabel* Heading = nullptr;
  vcl::TLabel* Label = nullptr;
  vcl::TEdit* Edit = nullptr;
  vcl::TButton* Button = nullptr;
  static vcl::LayoutSource StoredLayout() { return {"fit.layout", kLayout}; }
  static const vcl::PublishedTable<TFitForm>& Published() {
    static const vcl::PublishedTable<TFitForm> table(
        "TFitForm", {vcl::Field("Heading", &TFitForm::Heading), vcl::Field("Label", &TFitForm::Label),
                     vcl::Field("Edit", &TFitForm::Edit), vcl::Field("Button", &TFitForm::Button)});
    return table;
  }
};

class FitToText : public CoreTest {
 protected:
  TFitForm* Show(int charWidth) {
    fake->charWidth = charWidth;
    app->Initialize();
    TFitForm* form = nullptr;
    app->CreateForm(form);
    form->Show();
    return form;
  }
  static int Right(const vcl::TControl& c) { return c.Left() + c.Width(); }
};

TEST_F(FitToText, WithinAPixelOfTheDesignNothingMoves) {
  // 20 * 6 = 120 and 8 * 6 = 48 exactly; one pixel more is rounding.
  fake->charWidthOfHeight[11] = 6;
  TFitForm* form = Show(6);
  EXPECT_EQ(Window().bounds, (fake::Rect{71, 186, 208, 137}));
  EXPECT_EQ(form->Edit->BoundsRect(), (fake::Rect{69, 48, 73, 21}));
  EXPECT_EQ(form->Button->BoundsRect(), (fake::Rect{100, 80, 100, 25}));
}

TEST_F(FitToText, WiderTextGrowsTheWholeLayoutKeepingEveryLabelsRoom) {
  TFitForm* form = Show(7);  // every text 1/6 wider than designed
  // The heading is 140 wide where 120 were designed, with 72 pixels of the
  // client area (200 wide) right of it; "Maksimum" is 56 where 48 were
  // designed, with 5 pixels to its box. The label needs more.
  const double scale = std::max((140.0 + 72) / (120 + 72), (56.0 + 5) / (48 + 5));
  EXPECT_EQ(Window().bounds.Width, static_cast<int>(std::lround(200 * scale)) + 8);
  EXPECT_EQ(Window().bounds.Height, static_cast<int>(std::lround(110 * scale)) + 27);
  EXPECT_EQ(Window().bounds.Left, 71);  // the frame's place is the stored one
  EXPECT_EQ(Window().bounds.Top, 186);
  // Every label keeps at least its designed gap to what stands right of it.
  const int clientWidth = Window().bounds.Width - 8;
  EXPECT_GE(clientWidth - Right(*form->Heading), 72);
  EXPECT_GE(form->Edit->Left() - Right(*form->Label), 5);
  // Everything else grows with it, in place and size.
  EXPECT_EQ(form->Edit->BoundsRect(), (fake::Rect{static_cast<int>(std::lround(69 * scale)),
                                                  static_cast<int>(std::lround(48 * scale)),
                                                  static_cast<int>(std::lround(73 * scale)),
                                                  static_cast<int>(std::lround(21 * scale))}));
  EXPECT_LE(form->Button->Top() + form->Button->Height(), Window().bounds.Height - 27);
  // And the peers show it so.
  EXPECT_EQ(fake->windows[0]->controls[2]->bounds, form->Edit->BoundsRect());
  // The window scrolls over the grown layout, told once it has grown: the
  // button's far corner.
  EXPECT_EQ(fake->LogStartingWith("Window.SetContentExtent").size(), 1u);
  EXPECT_EQ(Window().contentExtent,
            (vcl::driver::Size{Right(*form->Button), form->Button->Top() + form->Button->Height()}));
  EXPECT_GT(Window().contentExtent.Width, 200);
}

// The label beside its box overruns by more than its small gap allows: the
// layout grows for it although the heading still fits.
TEST_F(FitToText, ALabelThatWouldTouchItsBoxGrowsTheLayout) {
  fake->charWidth = 6;
  fake->charWidthOfHeight[11] = 6;
  app->Initialize();
  TFitForm* form = nullptr;
  app->CreateForm(form);
  form->Label->SetCaption("Maksimum!");  // 54 where 48 were designed, 5 to spare
  form->Show();
  EXPECT_GE(form->Edit->Left() - Right(*form->Label), 5);
  EXPECT_GT(Window().bounds.Width, 208);
}

// The texts the labels are sized to reach the platform before the window is
// made, so that it may measure them meanwhile: with their fonts as they
// stand then. A label not sized by its text is not measured, and not
// announced.
TEST_F(FitToText, TheLabelsTextsAreAnnouncedBeforeTheWindowIsMade) {
  fake->charWidth = 6;
  app->Initialize();
  TFitForm* form = nullptr;
  app->CreateForm(form);
  vcl::TFont heading = form->Heading->Font();
  heading.Height = 19;
  form->Heading->SetFont(heading);
  form->Label->SetAutoSize(false);
  form->Show();
  EXPECT_EQ(fake->LogStartingWith("MeasureTextSoon"),
            std::vector<std::string>{"MeasureTextSoon MS Sans Serif 19: Wyznaczanie minimum"});
  const auto at = [&](const std::string& entry) { return std::find(fake->log.begin(), fake->log.end(), entry); };
  EXPECT_LT(at("MeasureTextSoon MS Sans Serif 19: Wyznaczanie minimum"), at("MakeWindow"));
  EXPECT_EQ(form->Heading->Width(), 6 * 19);  // measured all the same
}

// Partly off its screen, a window moves inside the work area keeping its
// size; larger than that area, it is cut to it.
TEST_F(FitToText, AWindowPartlyOffItsScreenMovesInsideTheWorkAreaKeepingItsSize) {
  struct Case {
    fake::Rect area;
    fake::Rect expected;
  };
  for (const Case& c : {Case{{0, 0, 1024, 740}, {71, 186, 208, 137}}, Case{{0, 0, 250, 280}, {42, 143, 208, 137}},
                        Case{{10, 20, 100, 100}, {10, 20, 100, 100}}}) {
    SCOPED_TRACE(c.area.Width);
    CoreTest::TearDown();
    CoreTest::SetUp();
    fake->workArea = c.area;
    Show(6);
    EXPECT_EQ(Window().bounds, c.expected);
  }
}

// A layout grown for its text past the screen's free area is cut to it:
// the frame on the screen, the rest of the layout scrolled to.
TEST_F(FitToText, ALayoutGrownPastTheWorkAreaIsCutToIt) {
  fake->workArea = {0, 0, 230, 160};
  TFitForm* form = Show(9);
  EXPECT_EQ(Window().bounds, (fake::Rect{0, 0, 230, 160}));
  EXPECT_GT(Right(*form->Button), Window().ClientSize().Width);
  EXPECT_TRUE(Window().ScrollBarsShown());
}

}  // namespace
