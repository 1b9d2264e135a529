// Keyboard navigation: tab order, arrows on buttons, Enter on a button,
// the keys that press nothing, and the initial focus.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/vcl/core_fixture.h"
#include "vcl/stdctrls.h"

namespace {

using fake::Key;
using vcl::TButton;
using vcl::TEdit;
using vcl::TLabel;
using vcl::TWinControl;

class Navigation : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    form = new vcl::TForm(app.get());
    auto* title = new TLabel(form);
    title->SetParent(form);
    Edit("Edit1", 0);
    Edit("Edit2", 1);
    Edit("Edit3", 2);
    Button("Button1", 3);
    // Created out of tab order: the order is by TabOrder, not by creation.
    Button("Button3", 5);
    Button("Button2", 4);
  }

  TEdit* Edit(const std::string& name, int order) {
    auto* e = new TEdit(form);
    e->SetName(name);
    e->SetParent(form);
    e->SetTabOrder(order);
    return e;
  }
  TButton* Button(const std::string& name, int order) {
    auto* b = new TButton(form);
    b->SetName(name);
    b->SetParent(form);
    b->SetTabOrder(order);
    b->OnClick = [this, name](vcl::TObject*) { clicks.push_back(name); };
    return b;
  }
  template <class T>
  T* Get(const std::string& name) {
    return dynamic_cast<T*>(form->FindComponent(name));
  }
  // Peers are made in the order the controls were put on the window.
  fake::FakeControl& PeerOf(const std::string& name) {
    for (int i = 0; i < form->ControlCount(); ++i)
      if (form->Controls(i)->Name() == name) return *Window().controls.at(static_cast<std::size_t>(i));
    throw std::runtime_error("no control " + name);
  }
  void ShowAndActivate() {
    form->Show();
    Window().Activate();
  }
  // The focus as the core and the native side both see it.
  std::string FocusedName() {
    TWinControl* active = form->ActiveControl();
    if (active == nullptr) return "(none)";
    EXPECT_TRUE(active->Focused()) << active->Name() << " is active but has no native focus";
    return active->Name();
  }
  std::vector<std::string> Walk(Key key, bool shift, int steps) {
    std::vector<std::string> visited;
    for (int i = 0; i < steps; ++i) {
      EXPECT_TRUE(Window().KeyDown(key, shift));
      visited.push_back(FocusedName());
    }
    return visited;
  }

  vcl::TForm* form = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(Navigation, FirstActivationFocusesTheFirstControlInTabOrderAndSelectsItsText) {
  ShowAndActivate();
  EXPECT_EQ(FocusedName(), "Edit1");
  EXPECT_EQ(PeerOf("Edit1").selectAllCount, 1);
  // Later activations leave the focus where the user put it.
  Window().KeyDown(Key::Tab);
  Window().Activate();
  EXPECT_EQ(FocusedName(), "Edit2");
}

// The native window exists but is not shown: the window system moves no
// focus into it yet, and the control asked for is the one it gets first.
TEST_F(Navigation, FocusAskedForWhileTheWindowIsHiddenChoosesTheInitialFocus) {
  form->HandleNeeded();
  fake->holdFocusIn = true;
  Get<TButton>("Button2")->SetFocus();
  EXPECT_EQ(form->ActiveControl(), Get<TButton>("Button2"));
  fake->holdFocusIn = false;
  ShowAndActivate();
  EXPECT_EQ(FocusedName(), "Button2");
}

TEST_F(Navigation, SetFocusBeforeTheWindowExistsChoosesTheInitialFocus) {
  Get<TEdit>("Edit3")->SetFocus();
  EXPECT_EQ(form->ActiveControl(), Get<TEdit>("Edit3"));
  ShowAndActivate();
  EXPECT_EQ(FocusedName(), "Edit3");
  EXPECT_EQ(PeerOf("Edit3").selectAllCount, 1);
}

// The window's record of the focus is what the native side reported, not
// what was asked of it.
TEST_F(Navigation, TheActiveControlIsWhereTheNativeFocusArrived) {
  ShowAndActivate();
  fake->holdFocusIn = true;
  Get<TButton>("Button2")->SetFocus();
  EXPECT_EQ(form->ActiveControl(), Get<TEdit>("Edit1"));
  // Tab moves on from where the focus is, not from where it was asked to go.
  EXPECT_TRUE(Window().KeyDown(Key::Tab));
  EXPECT_EQ(PeerOf("Edit2").lastFocusReason, vcl::driver::FocusReason::Keyboard);
  PeerOf("Button2").FocusArrives();
  EXPECT_EQ(form->ActiveControl(), Get<TButton>("Button2"));
  fake->holdFocusIn = false;
  EXPECT_TRUE(Window().KeyDown(Key::Tab));
  EXPECT_EQ(FocusedName(), "Button3");
}

TEST_F(Navigation, TabVisitsTheTabOrderAndWraps) {
  ShowAndActivate();
  EXPECT_EQ(Walk(Key::Tab, false, 6),
            (std::vector<std::string>{"Edit2", "Edit3", "Button1", "Button2", "Button3", "Edit1"}));
}

TEST_F(Navigation, ShiftTabGoesBackwardsAndWraps) {
  ShowAndActivate();
  EXPECT_EQ(Walk(Key::Tab, true, 6),
            (std::vector<std::string>{"Button3", "Button2", "Button1", "Edit3", "Edit2", "Edit1"}));
}

TEST_F(Navigation, ArrowsOnAButtonMoveForwardsAndBackwards) {
  ShowAndActivate();
  Get<TButton>("Button1")->SetFocus();
  EXPECT_EQ(Walk(Key::Right, false, 1), std::vector<std::string>{"Button2"});
  EXPECT_EQ(Walk(Key::Down, false, 1), std::vector<std::string>{"Button3"});
  EXPECT_EQ(Walk(Key::Up, false, 1), std::vector<std::string>{"Button2"});
  EXPECT_EQ(Walk(Key::Left, false, 2), (std::vector<std::string>{"Button1", "Edit3"}));
  // In an edit box the arrows are the caret's.
  for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down}) EXPECT_FALSE(Window().KeyDown(k));
  EXPECT_EQ(FocusedName(), "Edit3");
}

TEST_F(Navigation, KeyboardFocusSelectsTheWholeTextAMouseClickDoesNot) {
  ShowAndActivate();
  Window().KeyDown(Key::Tab);
  EXPECT_EQ(PeerOf("Edit2").selectAllCount, 1);
  PeerOf("Edit3").UserMouseFocus();
  EXPECT_EQ(FocusedName(), "Edit3");
  EXPECT_EQ(PeerOf("Edit3").selectAllCount, 0);
  // The next Tab starts from where the mouse put the focus.
  Window().KeyDown(Key::Tab);
  EXPECT_EQ(FocusedName(), "Button1");
}

// The platform shows its focus cues for the keyboard's moves only.
TEST_F(Navigation, FocusMovesSayWhetherTheKeyboardMovedThem) {
  ShowAndActivate();
  // The first focus selects as the keyboard does, yet no key has been used.
  EXPECT_EQ(PeerOf("Edit1").lastFocusReason, vcl::driver::FocusReason::Other);
  EXPECT_EQ(PeerOf("Edit1").selectAllCount, 1);
  Window().KeyDown(Key::Tab);
  EXPECT_EQ(PeerOf("Edit2").lastFocusReason, vcl::driver::FocusReason::Keyboard);
  Get<TButton>("Button2")->SetFocus();
  EXPECT_EQ(PeerOf("Button2").lastFocusReason, vcl::driver::FocusReason::Other);
  Window().KeyDown(Key::Right);
  EXPECT_EQ(FocusedName(), "Button3");
  EXPECT_EQ(PeerOf("Button3").lastFocusReason, vcl::driver::FocusReason::Keyboard);
}

TEST_F(Navigation, EnterOnAFocusedButtonPressesItOnce) {
  ShowAndActivate();
  Get<TButton>("Button2")->SetFocus();
  EXPECT_TRUE(Window().KeyDown(Key::Enter));
  EXPECT_TRUE(Window().KeyDown(Key::Enter));
  // Pressed by the core itself, once each: no round trip through the native button.
  EXPECT_EQ(clicks, (std::vector<std::string>{"Button2", "Button2"}));
  EXPECT_EQ(PeerOf("Button2").clickCount, 0);
}

TEST_F(Navigation, EnterInAnEditBoxAndEscapeAnywherePressNothing) {
  ShowAndActivate();
  EXPECT_FALSE(Window().KeyDown(Key::Enter));
  EXPECT_FALSE(Window().KeyDown(Key::Enter));
  EXPECT_FALSE(Window().KeyDown(Key::Escape));
  Get<TButton>("Button1")->SetFocus();
  EXPECT_FALSE(Window().KeyDown(Key::Escape));
  // Space is the native button's own key; the core does not press twice.
  EXPECT_FALSE(Window().KeyDown(Key::Other));
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(FocusedName(), "Button1");
}

TEST_F(Navigation, TabWithCtrlOrAltIsLeftToTheNativeSide) {
  ShowAndActivate();
  EXPECT_FALSE(Window().KeyDown(Key::Tab, false, true));
  EXPECT_EQ(FocusedName(), "Edit1");
}

TEST_F(Navigation, LabelsAndControlsThatAreNoTabStopAreSkipped) {
  Get<TEdit>("Edit2")->SetTabStop(false);
  ShowAndActivate();
  EXPECT_EQ(Walk(Key::Tab, false, 1), std::vector<std::string>{"Edit3"});
  std::vector<std::string> names;
  for (TWinControl* c : form->TabOrderList()) names.push_back(c->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Edit1", "Edit3", "Button1", "Button2", "Button3"}));
}

TEST_F(Navigation, AnErrorFromAButtonPressedByKeyIsShownAndGoesNoFurther) {
  Get<TButton>("Button1")->OnClick = [](vcl::TObject*) { throw vcl::Exception("Broken"); };
  ShowAndActivate();
  Get<TButton>("Button1")->SetFocus();
  EXPECT_TRUE(Window().KeyDown(Key::Enter));
  ASSERT_EQ(fake->errorBoxes.size(), 1u);
  EXPECT_EQ(fake->errorBoxes[0].text, "Broken.");
  EXPECT_EQ(FocusedName(), "Button1");
}

}  // namespace

namespace {

// A hidden window cannot report a focus it was asked for; it remembers the
// control as the one that gets the focus when it shows again.
TEST_F(Navigation, AFocusRequestWhileTheWindowIsHiddenIsRemembered) {
  ShowAndActivate();
  Window().Hide();
  fake->holdFocusIn = true;  // nothing native arrives while hidden
  Get<TButton>("Button2")->SetFocus();
  EXPECT_EQ(form->ActiveControl(), Get<TButton>("Button2"));
}

}  // namespace
