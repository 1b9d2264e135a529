// Controls keep their properties themselves; native peers appear when the
// window is first shown, get every stored property, and every later change.
#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>

#include "tests/vcl/core_fixture.h"
#include "vcl/stdctrls.h"

namespace {

using vcl::TButton;
using vcl::TEdit;
using vcl::TForm;
using vcl::TLabel;

vcl::TFont Serif(int height) {
  vcl::TFont f;
  f.Name = "Times New Roman";
  f.Height = height;
  return f;
}

class LazyPeers : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    form = new TForm(app.get());
    form->SetCaption("Form1");
    form->SetBounds(71, 186, 400, 235);
    vcl::TFont sans;
    sans.Name = "MS Sans Serif";
    sans.Height = 11;
    form->SetFont(sans);
    label = new TLabel(form);
    label->SetParent(form);
    label->SetBounds(16, 48, 56, 19);
    label->SetCaption("Minimum");
    label->SetFont(Serif(16));
    edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(88, 48, 73, 21);
    edit->SetText("start");
    label->SetFocusControl(edit);
    button = new TButton(form);
    button->SetParent(form);
    button->SetBounds(176, 64, 113, 25);
    button->SetCaption("Wprowadz dane");
  }

  fake::FakeControl& PeerOf(int index) { return *Window().controls.at(static_cast<std::size_t>(index)); }

  TForm* form = nullptr;
  TLabel* label = nullptr;
  TEdit* edit = nullptr;
  TButton* button = nullptr;
};

TEST_F(LazyPeers, AWindowIsBuiltAndReadWithoutTouchingThePlatform) {
  EXPECT_TRUE(fake->log.empty());
  EXPECT_FALSE(form->HandleAllocated());
  EXPECT_EQ(edit->Text(), "start");
  EXPECT_EQ(edit->AccessibleName(), "Minimum");
  EXPECT_EQ(edit->Font().Name, "MS Sans Serif");  // the window's, by ParentFont
  EXPECT_EQ(label->Font().Name, "Times New Roman");
  EXPECT_FALSE(label->ParentFont());
  EXPECT_EQ(form->Left(), 71);
  EXPECT_EQ(form->Width(), 400);
}

TEST_F(LazyPeers, ShowMakesEveryPeerInCreationOrderWithEveryStoredProperty) {
  form->Show();
  auto& w = Window();
  EXPECT_EQ(w.caption, "Form1");
  EXPECT_EQ(w.bounds, (vcl::driver::Rect{71, 186, 400, 235}));
  EXPECT_EQ(w.color, vcl::clBtnFace);
  EXPECT_EQ(w.font.Name, "MS Sans Serif");
  EXPECT_TRUE(w.shown);
  ASSERT_EQ(w.controls.size(), 3u);

  EXPECT_EQ(PeerOf(0).kind, vcl::driver::ControlKind::Label);
  EXPECT_EQ(PeerOf(0).text, "Minimum");
  // Sized to its text as the platform measures it: 7 characters of 6 pixels.
  EXPECT_EQ(PeerOf(0).bounds, (vcl::driver::Rect{16, 48, 42, 19}));
  EXPECT_EQ(PeerOf(0).font, Serif(16));
  EXPECT_EQ(PeerOf(0).color, vcl::clBtnFace);  // on the window's background

  EXPECT_EQ(PeerOf(1).kind, vcl::driver::ControlKind::Edit);
  EXPECT_EQ(PeerOf(1).text, "start");
  EXPECT_EQ(PeerOf(1).accessibleName, "Minimum");
  EXPECT_EQ(PeerOf(1).labelledBy, PeerOf(0).id);
  EXPECT_EQ(PeerOf(1).font.Name, "MS Sans Serif");
  EXPECT_EQ(PeerOf(1).color, vcl::clWindow);

  EXPECT_EQ(PeerOf(2).kind, vcl::driver::ControlKind::Button);
  EXPECT_EQ(PeerOf(2).text, "Wprowadz dane");
  EXPECT_EQ(PeerOf(2).bounds, (vcl::driver::Rect{176, 64, 113, 25}));
  // The window's properties are all there before it is shown.
  const auto created = std::find(fake->log.begin(), fake->log.end(), "MakeWindow");
  const auto shown = std::find(fake->log.begin(), fake->log.end(), "Window.Show");
  const auto lastControl = std::find(fake->log.begin(), fake->log.end(), "CreateControl Button3");
  EXPECT_LT(created, lastControl);
  EXPECT_LT(lastControl, shown);
}

TEST_F(LazyPeers, ChangesAfterShowGoStraightToThePeers) {
  form->Show();
  fake->log.clear();
  edit->SetText("15");
  label->SetCaption("Min");
  form->SetCaption("Other");
  button->SetBounds(1, 2, 3, 4);
  EXPECT_EQ(PeerOf(1).text, "15");
  EXPECT_EQ(PeerOf(0).text, "Min");
  EXPECT_EQ(PeerOf(1).accessibleName, "Min");  // the label still names its box
  EXPECT_EQ(Window().caption, "Other");
  EXPECT_EQ(PeerOf(2).bounds, (vcl::driver::Rect{1, 2, 3, 4}));
  EXPECT_EQ(fake->LogStartingWith("Create"), std::vector<std::string>{});  // nothing made twice
}

TEST_F(LazyPeers, ALabelFollowsItsTextAndFontAsThePlatformMeasuresThem) {
  form->Show();
  label->SetCaption("Maksimum");
  EXPECT_EQ(PeerOf(0).bounds, (vcl::driver::Rect{16, 48, 6 * 8, 19}));
  label->SetFont(Serif(19));
  EXPECT_EQ(PeerOf(0).bounds, (vcl::driver::Rect{16, 48, 6 * 8, 22}));
  EXPECT_EQ(label->Width(), 48);
  // Without AutoSize the label keeps the size it is given.
  label->SetAutoSize(false);
  label->SetBounds(16, 48, 100, 30);
  label->SetCaption("M");
  EXPECT_EQ(PeerOf(0).bounds, (vcl::driver::Rect{16, 48, 100, 30}));
}

TEST_F(LazyPeers, TheLinkBetweenALabelAndItsControlFollowsFocusControl) {
  form->Show();
  EXPECT_EQ(PeerOf(1).labelledBy, PeerOf(0).id);
  label->SetFocusControl(nullptr);
  EXPECT_EQ(PeerOf(1).labelledBy, 0);
  EXPECT_EQ(edit->AccessibleName(), "");
  label->SetFocusControl(edit);
  EXPECT_EQ(PeerOf(1).labelledBy, PeerOf(0).id);
  // A label that goes takes its link along.
  delete label;
  EXPECT_EQ(PeerOf(0).labelledBy, 0) << "linked to a label that is gone";  // the edit box is now the first peer
}

// As the program's window stores them: the labels first, then the boxes
// they name. Each label that names a control put on after it is made just
// before that control; every other control where it stands.
TEST_F(LazyPeers, EachLabelIsMadeJustBeforeTheControlItNames) {
  auto* window = new TForm(app.get());
  const auto put = [&](auto* control, const char* text) {
    control->SetParent(window);
    if constexpr (std::is_same_v<std::remove_pointer_t<decltype(control)>, TEdit>) {
      control->SetText(text);
    } else {
      control->SetCaption(text);
    }
    return control;
  };
  put(new TLabel(window), "Heading");
  TLabel* forSecond = put(new TLabel(window), "for second");
  TLabel* forFirst = put(new TLabel(window), "for first");
  TEdit* first = put(new TEdit(window), "first");
  TEdit* second = put(new TEdit(window), "second");
  put(new TButton(window), "button");
  TLabel* after = put(new TLabel(window), "after first");
  forSecond->SetFocusControl(second);
  forFirst->SetFocusControl(first);
  window->Show();
  std::vector<std::string> made;
  for (const fake::FakeControl* peer : Window().controls) made.push_back(peer->text);
  EXPECT_EQ(made, (std::vector<std::string>{"Heading", "for first", "first", "for second", "second", "button",
                                            "after first"}));
  EXPECT_EQ(Window().controls.at(2)->labelledBy, Window().controls.at(1)->id);
  // One that names a control put on before it is made where it stands,
  // and the link follows it.
  after->SetFocusControl(first);
  EXPECT_EQ(Window().controls.at(2)->labelledBy, Window().controls.at(6)->id);
}

// The native side knows the label by the id its peer was given: the link
// is made whichever peer comes first, follows the label's peer when it is
// made anew, and never reaches across windows.
TEST_F(LazyPeers, TheLinkIsMadeByTheLabelsPeerIdWhicheverPeerComesFirst) {
  label->SetFocusControl(nullptr);
  auto* late = new TLabel(form);
  late->SetCaption("Late");
  late->SetFocusControl(edit);  // not on the window yet: no peer
  form->Show();
  EXPECT_EQ(PeerOf(1).labelledBy, 0);
  late->SetParent(form);  // its peer comes after the box's
  ASSERT_EQ(Window().controls.size(), 4u);
  EXPECT_EQ(PeerOf(1).labelledBy, PeerOf(3).id);
  EXPECT_NE(PeerOf(3).id, PeerOf(0).id);
  // Taken off the window and put back, the label has a peer of a new id.
  late->SetParent(nullptr);
  EXPECT_EQ(PeerOf(1).labelledBy, 0);
  late->SetParent(form);
  EXPECT_EQ(PeerOf(1).labelledBy, Window().controls.back()->id);

  // On another window, it names nothing here.
  auto* other = new TForm(app.get());
  late->SetParent(other);
  other->Show();
  EXPECT_EQ(fake->windows.at(1)->controls.size(), 1u);
  EXPECT_EQ(fake->windows.at(0)->controls.at(1)->labelledBy, 0);
  EXPECT_EQ(edit->AccessibleName(), "Late") << "its caption still names the box";
}

TEST_F(LazyPeers, WindowFontReachesControlsThatFollowIt) {
  form->Show();
  vcl::TFont big;
  big.Name = "Big";
  big.Height = 20;
  form->SetFont(big);
  EXPECT_EQ(Window().font, big);
  EXPECT_EQ(PeerOf(1).font, big);
  EXPECT_EQ(PeerOf(2).font, big);
  EXPECT_EQ(PeerOf(0).font, Serif(16));  // the label has its own
  EXPECT_EQ(edit->Font(), big);
}

TEST_F(LazyPeers, EditTextIsWhatTheNativeBoxShows) {
  form->Show();
  PeerOf(1).UserType("typed");
  EXPECT_EQ(edit->Text(), "typed");
  // Taken off the window, the box keeps what was typed.
  edit->SetParent(nullptr);
  EXPECT_EQ(edit->Text(), "typed");
  EXPECT_EQ(Window().controls.size(), 2u);
}

TEST_F(LazyPeers, AControlAddedToAShownWindowGetsItsPeerAtOnce) {
  form->Show();
  auto* late = new TButton(form);
  late->SetCaption("Late");
  late->SetParent(form);
  ASSERT_EQ(Window().controls.size(), 4u);
  EXPECT_EQ(PeerOf(3).text, "Late");
  EXPECT_EQ(PeerOf(3).font.Name, "MS Sans Serif");
}

TEST_F(LazyPeers, WindowPositionIsTheNativeFramesOnceItExists) {
  form->Show();
  Window().bounds = {10, 20, 500, 300};  // the user moved and resized it
  EXPECT_EQ(form->Left(), 10);
  EXPECT_EQ(form->Top(), 20);
  EXPECT_EQ(form->Width(), 500);
  EXPECT_EQ(form->Height(), 300);
}

}  // namespace
