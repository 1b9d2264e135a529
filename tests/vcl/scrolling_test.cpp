// What a window's client area scrolls over is the core's to say: the extent
// of its controls, told to the native window whenever a control is made,
// moved, resized or taken away, and the control that the focus arrives at,
// brought into view. The fake window shows scroll bars as a native one
// does: where the extent reaches past its client area.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/vcl/core_fixture.h"
#include "vcl/stdctrls.h"

namespace {

using fake::Key;
using fake::Rect;
using vcl::TButton;
using vcl::TEdit;
using vcl::driver::Size;

// 400 x 235 outside, with the fake's frame (4, 23, 4, 4) a client area of
// 392 x 208; the controls reach 289 across (the button's right edge) and
// 117 down (Edit2's bottom).
class Scrolling : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    form = new vcl::TForm(app.get());
    form->SetBounds(71, 186, 400, 235);
    edit1 = Add<TEdit>({88, 48, 73, 21}, 0);
    edit2 = Add<TEdit>({88, 96, 73, 21}, 1);
    button = Add<TButton>({176, 64, 113, 25}, 2);
  }

  template <class T>
  T* Add(Rect bounds, int tabOrder) {
    auto* control = new T(form);
    control->SetParent(form);
    control->SetBounds(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    control->SetTabOrder(tabOrder);
    return control;
  }

  void ShowAndActivate() {
    form->Show();
    Window().Activate();
  }

  std::vector<std::string> ExtentsTold() const { return fake->LogStartingWith("Window.SetContentExtent"); }

  vcl::TForm* form = nullptr;
  TEdit* edit1 = nullptr;
  TEdit* edit2 = nullptr;
  TButton* button = nullptr;
};

TEST_F(Scrolling, TheWindowIsToldItsControlsExtentOnceWhenItIsMadeBeforeItShows) {
  ShowAndActivate();
  EXPECT_EQ(ExtentsTold(), std::vector<std::string>{"Window.SetContentExtent 289 x 117"})
      << "once for the whole window, not once for each control";
  const auto told = std::find(fake->log.begin(), fake->log.end(), "Window.SetContentExtent 289 x 117");
  const auto lastControl = std::find(fake->log.begin(), fake->log.end(), "CreateControl Button3");
  const auto shown = std::find(fake->log.begin(), fake->log.end(), "Window.Show");
  EXPECT_LT(lastControl, told);
  EXPECT_LT(told, shown);
  EXPECT_FALSE(Window().ScrollBarsShown());
}

struct MoveCase {
  const char* name;
  Rect bounds;  // where the button goes
  Size extent;
  bool bars;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class ControlMoved : public Scrolling, public ::testing::WithParamInterface<MoveCase> {};

// The extent follows a control past the client area's edge, and back: the
// scroll bars come and go with it.
TEST_P(ControlMoved, TheExtentFollowsAndShrinkingBackRemovesTheScrollBars) {
  ShowAndActivate();
  const MoveCase& c = GetParam();
  button->SetBounds(c.bounds.Left, c.bounds.Top, c.bounds.Width, c.bounds.Height);
  EXPECT_EQ(Window().contentExtent, c.extent);
  EXPECT_EQ(Window().ScrollBarsShown(), c.bars);
  button->SetBounds(176, 64, 113, 25);
  EXPECT_EQ(Window().contentExtent, (Size{289, 117}));
  EXPECT_FALSE(Window().ScrollBarsShown());
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ControlMoved,
    ::testing::Values(MoveCase{"PastTheRightEdge", {350, 64, 113, 25}, {463, 117}, true},
                      MoveCase{"PastTheBottom", {176, 200, 113, 25}, {289, 225}, true},
                      MoveCase{"PastBoth", {500, 300, 113, 25}, {613, 325}, true},
                      MoveCase{"GrownPastTheRightEdge", {176, 64, 300, 25}, {476, 117}, true},
                      MoveCase{"UpToTheEdgesExactly", {279, 183, 113, 25}, {392, 208}, false},
                      MoveCase{"InsideAndSmaller", {10, 10, 20, 20}, {161, 117}, false},
                      MoveCase{"OfNoAreaFarAway", {900, 900, 0, 0}, {161, 117}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scrolling, AControlAddedOrTakenAwayChangesTheExtent) {
  ShowAndActivate();
  auto* late = Add<TButton>({300, 250, 75, 23}, 3);
  EXPECT_EQ(Window().contentExtent, (Size{375, 273}));
  EXPECT_TRUE(Window().ScrollBarsShown());
  late->SetParent(nullptr);
  EXPECT_EQ(Window().contentExtent, (Size{289, 117}));
  late->SetParent(form);
  EXPECT_EQ(Window().contentExtent, (Size{375, 273}));
  delete late;
  EXPECT_EQ(Window().contentExtent, (Size{289, 117}));
  delete button;
  EXPECT_EQ(Window().contentExtent, (Size{161, 117}));
  EXPECT_FALSE(Window().ScrollBarsShown());
}

TEST_F(Scrolling, MovesBeforeTheWindowExistsAreToldAsOneExtentWhenItIsMade) {
  button->SetBounds(500, 300, 113, 25);
  edit2->SetBounds(88, 400, 73, 21);
  EXPECT_TRUE(fake->log.empty());
  form->Show();
  EXPECT_EQ(ExtentsTold(), std::vector<std::string>{"Window.SetContentExtent 613 x 421"});
  EXPECT_TRUE(Window().ScrollBarsShown());
}

// A move that changes nothing of the extent tells nothing again.
TEST_F(Scrolling, TheSameExtentIsNotToldTwice) {
  ShowAndActivate();
  edit1->SetBounds(10, 10, 73, 21);
  edit1->SetText("12");
  EXPECT_EQ(ExtentsTold().size(), 1u);
}

TEST_F(Scrolling, AWindowGoingTellsNoExtentOnTheWay) {
  ShowAndActivate();
  fake->log.clear();
  delete form;
  EXPECT_EQ(ExtentsTold(), std::vector<std::string>{});
  EXPECT_EQ(fake->log.back(), "DestroyWindow ");
}

struct CutCase {
  const char* name;
  Rect area;      // the screen's free area
  Rect expected;  // the window's outer frame
  bool bars;
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class LargerThanItsScreen : public Scrolling, public ::testing::WithParamInterface<CutCase> {};

// A window that does not fit its screen's free area with its frame is cut
// to it, on that area; its client area scrolls over what the cut leaves
// out, and the keyboard brings each control into view.
TEST_P(LargerThanItsScreen, IsCutToTheWorkAreaAndScrollsOverTheRest) {
  const CutCase& c = GetParam();
  fake->workArea = c.area;
  ShowAndActivate();
  EXPECT_EQ(Window().bounds, c.expected);
  EXPECT_EQ(form->Width(), c.expected.Width);
  EXPECT_EQ(Window().contentExtent, (Size{289, 117})) << "the controls stay where they are";
  EXPECT_EQ(Window().ScrollBarsShown(), c.bars);
  Window().KeyDown(Key::Tab);
  Window().KeyDown(Key::Tab);
  ASSERT_TRUE(button->Focused());
  EXPECT_EQ(Window().ScrolledTo(), Window().controls.at(2)) << "the button, right of the cut";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LargerThanItsScreen,
    ::testing::Values(CutCase{"RoomEnough", {0, 0, 1024, 740}, {71, 186, 400, 235}, false},
                      CutCase{"ExactlyTheWindow", {71, 186, 400, 235}, {71, 186, 400, 235}, false},
                      CutCase{"Narrower", {0, 0, 250, 600}, {0, 186, 250, 235}, true},
                      CutCase{"LowerOnly", {0, 0, 1024, 200}, {71, 0, 400, 200}, false},
                      CutCase{"SmallerBothWays", {10, 20, 200, 100}, {10, 20, 200, 100}, true},
                      CutCase{"ByAPixel", {-5, 30, 399, 234}, {-5, 30, 399, 234}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A window sized by its client area is cut as well, its frame included.
TEST_F(Scrolling, AWindowSizedByItsClientAreaIsCutWithItsFrame) {
  fake->workArea = {0, 0, 250, 140};
  form->SetClientSize(392, 208);
  ShowAndActivate();
  EXPECT_EQ(Window().bounds, (Rect{0, 0, 250, 140}));
  EXPECT_EQ(Window().ClientSize(), (Size{242, 113}));
  EXPECT_TRUE(Window().ScrollBarsShown());
}

struct FocusCase {
  const char* name;
  // Brings the focus to Edit2, below the visible part.
  void (*focus)(fake::FakeWindow& window, TEdit& edit2);
};
void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class FocusArrives : public Scrolling, public ::testing::WithParamInterface<FocusCase> {};

// However the focus reaches a control the client area does not show, the
// window is asked to bring it into view.
TEST_P(FocusArrives, AControlFocusedBelowTheVisiblePartIsScrolledIntoView) {
  edit2->SetBounds(88, 400, 73, 21);
  ShowAndActivate();
  ASSERT_TRUE(Window().ScrollBarsShown());
  EXPECT_EQ(Window().ScrolledTo(), Window().controls.at(0)) << "the first focus, in Edit1";
  GetParam().focus(Window(), *edit2);
  ASSERT_TRUE(edit2->Focused());
  EXPECT_EQ(Window().scrolledIntoView.back(), (Rect{88, 400, 73, 21}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FocusArrives,
    ::testing::Values(FocusCase{"Tab", [](fake::FakeWindow& w, TEdit&) { w.KeyDown(Key::Tab); }},
                      FocusCase{"ShiftTabAround",
                                [](fake::FakeWindow& w, TEdit&) {
                                  w.KeyDown(Key::Tab, true);
                                  w.KeyDown(Key::Tab, true);
                                }},
                      FocusCase{"SetFocus", [](fake::FakeWindow&, TEdit& edit) { edit.SetFocus(); }},
                      FocusCase{"MouseClick", [](fake::FakeWindow& w, TEdit&) { w.controls.at(1)->UserMouseFocus(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The view follows the native focus, not the request for it: a focus the
// window system has not moved yet scrolls nothing until it arrives.
TEST_F(Scrolling, TheViewFollowsTheFocusOnlyOnceItHasArrived) {
  edit2->SetBounds(88, 400, 73, 21);
  ShowAndActivate();
  const std::size_t before = Window().scrolledIntoView.size();
  fake->holdFocusIn = true;
  edit2->SetFocus();
  EXPECT_EQ(Window().scrolledIntoView.size(), before);
  Window().controls.at(1)->FocusArrives();
  EXPECT_EQ(Window().ScrolledTo(), Window().controls.at(1));
}

// Moved after the window shows, a control is brought into view where it
// stands then.
TEST_F(Scrolling, TheViewGoesWhereTheControlIsNow) {
  ShowAndActivate();
  edit2->SetBounds(600, 30, 73, 21);
  edit2->SetFocus();
  EXPECT_EQ(Window().scrolledIntoView.back(), (Rect{600, 30, 73, 21}));
}

}  // namespace
