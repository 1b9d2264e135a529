// The seam's contract: what every backend does for the core, checked
// through vcl::driver alone with recording stand-ins for the core's
// up-calls. The same suite runs on each backend; what it needs of the user
// and the window system comes through contract::NativeUser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/error_box_content.h"
#include "tests/contract/native_user.h"
#include "tests/support/recording_events.h"
#include "tests/support/small_form.h"
#include "vcl/driver/platform.h"

namespace vcl::driver {
void PrintTo(const Rect& r, std::ostream* os) { *os << "Rect(" << r.Left << ", " << r.Top << ", " << r.Width << " x " << r.Height << ")"; }
void PrintTo(const Margins& m, std::ostream* os) { *os << "Margins(" << m.Left << ", " << m.Top << ", " << m.Right << ", " << m.Bottom << ")"; }
void PrintTo(const Size& s, std::ostream* os) { *os << "Size(" << s.Width << " x " << s.Height << ")"; }
}  // namespace vcl::driver

namespace {

using namespace vcl::driver;
using contract::UserKey;
using seam_test::RecordingControl;
using seam_test::RecordingPlatform;
using seam_test::RecordingWindow;

Platform* platform = nullptr;
contract::NativeUser* user = nullptr;

bool Contains(const Rect& outer, const Rect& inner) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Left + inner.Width <= outer.Left + outer.Width &&
         inner.Top + inner.Height <= outer.Top + outer.Height;
}

// A window like the program's, each control set up as the core sets it up.
struct SmallForm : seam_test::SmallFormBase {
  explicit SmallForm(const WindowOptions& options = {}, Rect bounds = {71, 186, 400, 235})
      : SmallFormBase(*platform, options,
                      {bounds, options.style == WindowStyle::Dialog ? "Wprowadz liczbe" : "Form1", vcl::TFont{},
                       [](ControlKind kind, ControlPeer& peer) {
                         if (kind == ControlKind::Edit) peer.SetMaxLength(0);
                         if (kind == ControlKind::Button) peer.SetDefault(false);
                         if (kind == ControlKind::Label) peer.SetWordWrap(false);
                       }}) {}
  ~SmallForm() {
    Destroy();
    user->Settle();
  }

  // Shown as the core shows its main window; true once it is the active one.
  bool ShowAndActivate() {
    const int before = events.activations;
    window->Show(ShowState::Normal);
    return user->WaitUntil([&] { return events.activations > before; });
  }
  // Gives the focus as the core does and waits for the backend to report it.
  bool Focus(ControlPeer& control, RecordingControl& ev, FocusReason reason = FocusReason::Other) {
    // One that has it already (a window's first focus) is not told again.
    const int before = control.Focused() ? ev.focusIns - 1 : ev.focusIns;
    control.GiveFocus(reason);
    return user->WaitUntil([&] { return control.Focused() && ev.focusIns > before; });
  }
};

class Contract : public ::testing::Test {
 protected:
  void TearDown() override {
    user->CancelPending();
    user->CloseBoxShown();
    user->Settle();
  }
};

// ---- texts ---------------------------------------------------------------------

TEST_F(Contract, TextSetIsTextRead) {
  SmallForm form;
  for (const std::string& text : std::vector<std::string>{"", "12", "-715827882,67", "Zażółć gęślą jaźń", std::string(40000, '7')}) {
    form.edit1->SetText(text);
    EXPECT_EQ(form.edit1->Text(), text);
  }
  form.label->SetText("<b>Minimum</b>");
  EXPECT_EQ(form.label->Text(), "<b>Minimum</b>") << "a label shows its caption as plain text";
  EXPECT_EQ(form.button2->Text(), "Oblicz");
}

TEST_F(Contract, TextReadsWhatWasTyped) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  ASSERT_TRUE(form.Focus(*form.edit1, form.edit1Events));
  user->TypeText(*form.window, "-12a");
  user->Settle();
  EXPECT_EQ(form.edit1->Text(), "-12a");
  EXPECT_EQ(form.edit2->Text(), "");
}

// The program writes a text wider than the box while another control has
// the focus: typing at the box's first position (Home is a key the box
// takes itself) puts the character in front, and so does typing after the
// focus came with no keyboard move: the box's caret is at the start.
TEST_F(Contract, ATextSetIntoAnUnfocusedBoxShowsFromItsFirstCharacter) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  ASSERT_TRUE(form.Focus(*form.edit2, form.edit2Events));
  form.edit1->SetText("-2147483648-2147483648-2147483648");
  ASSERT_TRUE(form.Focus(*form.edit1, form.edit1Events));
  user->TypeText(*form.window, "7");
  user->Settle();
  EXPECT_EQ(form.edit1->Text(), "7-2147483648-2147483648-2147483648") << "the caret was not at the first character";
}

TEST_F(Contract, AMaximumLengthHoldsForWhatIsTyped) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  form.edit1->SetMaxLength(5);
  ASSERT_TRUE(form.Focus(*form.edit1, form.edit1Events));
  user->TypeText(*form.window, "1234567");
  user->Settle();
  EXPECT_EQ(form.edit1->Text(), "12345");
  form.edit1->SetMaxLength(0);
  form.edit1->SetText("");
  user->TypeText(*form.window, "1234567");
  user->Settle();
  EXPECT_EQ(form.edit1->Text(), "1234567");
}

// ---- measuring ---------------------------------------------------------------------

TEST_F(Contract, MeasureTextGrowsWithTheTextAndIsOneLineHigh) {
  const vcl::TFont font;
  const Size empty = platform->MeasureText(font, "");
  const Size mini = platform->MeasureText(font, "Mini");
  const Size minimum = platform->MeasureText(font, "Minimum");
  EXPECT_EQ(empty.Width, 0);
  EXPECT_GT(empty.Height, 0);
  EXPECT_GT(mini.Width, 0);
  EXPECT_GT(minimum.Width, mini.Width);
  EXPECT_EQ(minimum.Height, empty.Height);
  EXPECT_NEAR(minimum.Width, mini.Width + platform->MeasureText(font, "mum").Width, 1);
  vcl::TFont large;
  large.Height = 2 * 11 + 8;
  EXPECT_GT(platform->MeasureText(large, "Minimum").Height, minimum.Height);
  EXPECT_GT(platform->MeasureText(large, "Minimum").Width, minimum.Width);
}

TEST_F(Contract, MeasureWrappedTextBreaksAtWordsIntoWholeLines) {
  const vcl::TFont font;
  // One wrapped line may be a little higher than MeasureText's line (the
  // leading between lines); the lines below count in wrapped lines.
  const Size oneLine = platform->MeasureText(font, "Podaj liczbe n");
  const Size line = platform->MeasureWrappedText(font, "Podaj liczbe n", 254);
  EXPECT_EQ(line.Width, oneLine.Width) << "a text that fits is one line";
  EXPECT_GE(line.Height, oneLine.Height);
  EXPECT_LT(line.Height, 2 * oneLine.Height);
  std::string prompt;
  for (int i = 0; i < 8; ++i) prompt += "Podaj liczbe n ";
  prompt.pop_back();
  const Size wrapped = platform->MeasureWrappedText(font, prompt, 254);
  EXPECT_LE(wrapped.Width, 254);
  EXPECT_GE(wrapped.Height, 3 * line.Height);
  EXPECT_LT(wrapped.Height, 4 * line.Height);
  EXPECT_GE(platform->MeasureWrappedText(font, prompt + " " + prompt, 254).Height, wrapped.Height + 2 * line.Height)
      << "a longer text takes more lines";
  // A word wider than the width stands alone, whole, on its line.
  const std::string word(60, '8');
  const Size wide = platform->MeasureWrappedText(font, "1 " + word + " 2", 100);
  EXPECT_NEAR(wide.Width, platform->MeasureText(font, word).Width, 1);
  EXPECT_EQ(wide.Height, 3 * line.Height);
  EXPECT_EQ(platform->MeasureWrappedText(font, "", 100).Height, line.Height);
}

// ---- the window's place ------------------------------------------------------------

TEST_F(Contract, BoundsAreTheOuterFrameAsSetAndMovedThroughTheSeam) {
  SmallForm form;
  EXPECT_EQ(form.window->Bounds(), (Rect{71, 186, 400, 235})) << "before it is shown";
  ASSERT_TRUE(form.ShowAndActivate());
  EXPECT_TRUE(form.window->Visible());
  EXPECT_TRUE(user->WaitUntil([&] { return form.window->Bounds() == Rect{71, 186, 400, 235}; }))
      << ::testing::PrintToString(form.window->Bounds());
  form.window->SetBounds({10, 20, 300, 200});
  EXPECT_TRUE(user->WaitUntil([&] { return form.window->Bounds() == Rect{10, 20, 300, 200}; }))
      << ::testing::PrintToString(form.window->Bounds());
  form.window->Hide();
  EXPECT_FALSE(form.window->Visible());
}

struct FrameCase {
  const char* name;
  WindowStyle style;
};

class FrameMargins : public Contract, public ::testing::WithParamInterface<FrameCase> {};

// The outer frame is the client area and the frame around it: a window the
// core places by its client size gets exactly that client area.
TEST_P(FrameMargins, AreWhatTheFrameAddsAroundTheClientArea) {
  RecordingWindow events;
  auto window = platform->MakeWindow(events, {GetParam().style, nullptr});
  const Margins before = window->FrameMargins();
  for (int side : {before.Left, before.Top, before.Right, before.Bottom}) EXPECT_GE(side, 0);
  EXPECT_GE(before.Top, before.Bottom) << "a title bar, if anything";
  auto place = [&] {
    const Margins frame = window->FrameMargins();
    window->SetBounds({100, 100, 270 + frame.Left + frame.Right, 102 + frame.Top + frame.Bottom});
  };
  place();
  window->SetCaption("frame");
  window->Show(ShowState::Normal);
  // A frame learnt late is told; the core places the window anew.
  int told = 0;
  auto consistent = [&] {
    if (events.frameChanges != told) {
      told = events.frameChanges;
      place();
    }
    const Margins frame = window->FrameMargins();
    const Rect client = user->ClientArea(*window);
    const Rect outer = window->Bounds();
    return client.Width == 270 && client.Height == 102 && client.Left - frame.Left == outer.Left &&
           client.Top - frame.Top == outer.Top && client.Width + frame.Left + frame.Right == outer.Width &&
           client.Height + frame.Top + frame.Bottom == outer.Height;
  };
  EXPECT_TRUE(user->WaitUntil([&] { return window->Visible() && consistent(); }))
      << "client " << ::testing::PrintToString(user->ClientArea(*window)) << ", outer "
      << ::testing::PrintToString(window->Bounds()) << ", frame " << ::testing::PrintToString(window->FrameMargins());
  if (events.frameChanges == 0) {
    EXPECT_EQ(window->FrameMargins(), before) << "changed, and nobody was told";
  }
  window.reset();
  user->Settle();
}

INSTANTIATE_TEST_SUITE_P(Styles, FrameMargins,
                         ::testing::Values(FrameCase{"Sizeable", WindowStyle::Sizeable},
                                           FrameCase{"Dialog", WindowStyle::Dialog}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StateCase {
  const char* name;
  ShowState state;
};

class RestoredBounds : public Contract, public ::testing::WithParamInterface<StateCase> {};

// Minimized or maximized, the window's bounds are the frame it has in the
// normal state, read and set.
TEST_P(RestoredBounds, AreTheBoundsWhileMinimizedOrMaximized) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  form.window->Show(GetParam().state);
  user->Settle();
  EXPECT_TRUE(form.window->Visible());
  EXPECT_EQ(form.window->Bounds(), (Rect{71, 186, 400, 235}));
  form.window->SetBounds({100, 200, 420, 250});
  EXPECT_EQ(form.window->Bounds(), (Rect{100, 200, 420, 250}));
  form.window->Show(ShowState::Normal);
  EXPECT_TRUE(user->WaitUntil([&] { return form.window->Bounds() == Rect{100, 200, 420, 250}; }))
      << ::testing::PrintToString(form.window->Bounds());
}

INSTANTIATE_TEST_SUITE_P(States, RestoredBounds,
                         ::testing::Values(StateCase{"Maximized", ShowState::Maximized},
                                           StateCase{"Minimized", ShowState::Minimized}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contract, TheWorkAreaIsNotEmptyAndHoldsTheWindow) {
  const Rect primary = platform->WorkArea(nullptr);
  EXPECT_GT(primary.Width, 0);
  EXPECT_GT(primary.Height, 0);
  SmallForm form;
  EXPECT_EQ(platform->WorkArea(form.window.get()), primary) << "one screen, asked before the window shows";
  ASSERT_TRUE(form.ShowAndActivate());
  const Rect near = platform->WorkArea(form.window.get());
  EXPECT_TRUE(Contains(near, form.window->Bounds()))
      << ::testing::PrintToString(near) << " " << ::testing::PrintToString(form.window->Bounds());
}

// ---- focus ----------------------------------------------------------------------

TEST_F(Contract, FocusArrivalsAreReportedAndOnlyAKeyboardMoveShowsTheCues) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  ASSERT_TRUE(form.Focus(*form.edit2, form.edit2Events));
  EXPECT_FALSE(form.edit1->Focused());
  ASSERT_TRUE(form.Focus(*form.button2, form.button2Events));
  EXPECT_FALSE(form.edit2->Focused());
  EXPECT_FALSE(user->FocusCuesShown(*form.window)) << "after focus given as no keyboard move";
  // A click moves it too, and is reported.
  const int before = form.edit1Events.focusIns;
  user->Click(*form.edit1);
  EXPECT_TRUE(user->WaitUntil([&] { return form.edit1->Focused() && form.edit1Events.focusIns > before; }));
  EXPECT_FALSE(user->FocusCuesShown(*form.window)) << "after a click";
  ASSERT_TRUE(form.Focus(*form.button1, form.button1Events, FocusReason::Keyboard));
  EXPECT_TRUE(user->FocusCuesShown(*form.window)) << "after a keyboard move";
  EXPECT_FALSE(form.label->Focused());
}

// The core steers by what is reported: a focus given in a window that is
// not active (keys typed ahead reach it before the window system hands it
// the keyboard back) is reported as it is given, not only at activation.
TEST_F(Contract, AFocusGivenInAWindowThatIsNotActiveIsReportedAtOnce) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  SmallForm other;
  ASSERT_TRUE(other.ShowAndActivate());
  const int before = form.edit2Events.focusIns;
  form.edit2->GiveFocus(FocusReason::Keyboard);
  EXPECT_EQ(form.edit2Events.focusIns, before + 1);
}

// ---- keys ------------------------------------------------------------------------

struct KeyCase {
  const char* name;
  UserKey typed;
  Key key;
};

class KeysOfMeaning : public Contract, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeysOfMeaning, ReachTheCoreOnceAsTheirKey) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  ASSERT_TRUE(form.Focus(*form.edit1, form.edit1Events));
  user->TypeKey(*form.window, GetParam().typed);
  user->Settle();
  ASSERT_EQ(form.events.keys.size(), 1u);
  EXPECT_EQ(form.events.keys[0].key, GetParam().key);
  EXPECT_FALSE(form.events.keys[0].shift || form.events.keys[0].ctrl || form.events.keys[0].alt);
  // Nothing else happened of the toolkit's own accord: the focus stays,
  // no button was pressed, nothing closed.
  EXPECT_TRUE(form.edit1->Focused());
  EXPECT_EQ(form.button1Events.clicks + form.button2Events.clicks, 0);
  EXPECT_EQ(form.events.closeQueries, 0);
  EXPECT_EQ(form.edit1->Text(), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysOfMeaning,
                         ::testing::Values(KeyCase{"Tab", UserKey::Tab, Key::Tab},
                                           KeyCase{"Return", UserKey::Return, Key::Enter},
                                           KeyCase{"KeypadEnter", UserKey::KeypadEnter, Key::Enter},
                                           KeyCase{"Escape", UserKey::Escape, Key::Escape},
                                           KeyCase{"Left", UserKey::Left, Key::Left},
                                           KeyCase{"Up", UserKey::Up, Key::Up},
                                           KeyCase{"Right", UserKey::Right, Key::Right},
                                           KeyCase{"Down", UserKey::Down, Key::Down}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys the core gives no meaning reach it as Other, if at all, and the
// control takes them as its own.
TEST_F(Contract, OtherKeysAreOtherAndStayWithTheControl) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  ASSERT_TRUE(form.Focus(*form.edit1, form.edit1Events));
  user->TypeText(*form.window, "12");
  user->TypeKey(*form.window, UserKey::F2);
  user->TypeKey(*form.window, UserKey::Space);
  user->TypeText(*form.window, "a");
  user->Settle();
  for (const KeyPress& key : form.events.keys) EXPECT_EQ(key.key, Key::Other);
  EXPECT_EQ(form.edit1->Text(), "12 a");
}

// A key the core consumed is the core's alone: the control never acts on it.
TEST_F(Contract, AConsumedKeyIsSuppressed) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  ASSERT_TRUE(form.Focus(*form.edit1, form.edit1Events));
  user->TypeText(*form.window, "12");
  user->Settle();
  form.events.onKey = [](const KeyPress& key) { return key.key == Key::Left || key.key == Key::Enter; };
  user->TypeKey(*form.window, UserKey::Left);
  user->TypeKey(*form.window, UserKey::Return);
  user->TypeText(*form.window, "3");
  user->Settle();
  EXPECT_EQ(form.edit1->Text(), "123") << "the box moved its caret on a consumed Left";
  ASSERT_EQ(form.events.keys.size(), 2u);
  // Unconsumed, the box takes it.
  form.events.onKey = nullptr;
  user->TypeKey(*form.window, UserKey::Left);
  user->TypeText(*form.window, "4");
  user->Settle();
  EXPECT_EQ(form.edit1->Text(), "1243");
  // On a button too: a consumed Enter presses nothing.
  ASSERT_TRUE(form.Focus(*form.button1, form.button1Events));
  form.events.onKey = [](const KeyPress&) { return true; };
  user->TypeKey(*form.window, UserKey::Return);
  user->TypeKey(*form.window, UserKey::KeypadEnter);
  user->Settle();
  EXPECT_EQ(form.button1Events.clicks, 0);
}

// Tab is the core's: the backend moves no focus of its own, the core does.
TEST_F(Contract, TabMovesTheFocusOnlyWhereTheCoreSends) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  ASSERT_TRUE(form.Focus(*form.edit1, form.edit1Events));
  user->TypeKey(*form.window, UserKey::Tab);
  user->Settle();
  EXPECT_TRUE(form.edit1->Focused());
  form.events.onKey = [&](const KeyPress& k) {
    if (k.key != Key::Tab) return false;
    form.button2->GiveFocus(FocusReason::Keyboard);
    return true;
  };
  user->TypeKey(*form.window, UserKey::Tab);
  EXPECT_TRUE(user->WaitUntil([&] { return form.button2->Focused(); }));
  EXPECT_FALSE(form.edit1->Focused());
}

// ---- buttons and the close box ----------------------------------------------------

TEST_F(Contract, AButtonsClickIsReportedOnce) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  user->Click(*form.button1);
  EXPECT_TRUE(user->WaitUntil([&] { return form.button1Events.clicks > 0; }));
  user->Settle();
  EXPECT_EQ(form.button1Events.clicks, 1);
  // Space on a focused button is its own press, and no key of the core's.
  ASSERT_TRUE(form.Focus(*form.button2, form.button2Events));
  user->TypeKey(*form.window, UserKey::Space);
  user->Settle();
  EXPECT_EQ(form.button2Events.clicks, 1);
  for (const KeyPress& key : form.events.keys) EXPECT_EQ(key.key, Key::Other);
  // Enter is the core's alone, also on a focused button and on the default one.
  form.button2->SetDefault(true);
  user->TypeKey(*form.window, UserKey::Return);
  user->Settle();
  EXPECT_EQ(form.button2Events.clicks, 1);
  EXPECT_EQ(form.button1Events.clicks, 1);
}

TEST_F(Contract, TheCloseBoxAsksTheCoreAndARefusedCloseKeepsTheWindow) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  form.events.mayClose = false;
  user->CloseBox(*form.window);
  EXPECT_TRUE(user->WaitUntil([&] { return form.events.closeQueries == 1; }));
  user->Settle();
  EXPECT_EQ(form.events.closes, 0);
  EXPECT_TRUE(form.window->Visible());
  form.events.mayClose = true;
  user->CloseBox(*form.window);
  EXPECT_TRUE(user->WaitUntil([&] { return form.events.closes == 1; }));
  EXPECT_EQ(form.events.closeQueries, 2);
}

// ---- modal windows -----------------------------------------------------------------

// Under a modal window the window takes no click, no close request and no
// key of its own; the keys that still reach it go to the modal window's
// focus, as they came, also before that window shows.
TEST_F(Contract, AWindowUnderAModalOneTakesNoInputAndHandsItsKeysOn) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  ASSERT_TRUE(form.Focus(*form.edit1, form.edit1Events));
  SmallForm dialog({WindowStyle::Dialog, form.window.get()}, {300, 200, 272, 140});
  form.window->SetModalOver(dialog.window.get());
  dialog.edit1->GiveFocus(FocusReason::Other);
  user->TypeText(*form.window, "-1");
  user->Settle();
  dialog.window->Show(ShowState::Normal);
  user->TypeText(*form.window, "2");
  user->TypeKey(*form.window, UserKey::Return);
  user->Click(*form.button1);
  user->CloseBox(*form.window);
  user->Settle();
  EXPECT_EQ(dialog.edit1->Text(), "-12");
  EXPECT_EQ(form.edit1->Text(), "");
  ASSERT_EQ(dialog.events.keys.size(), 1u);
  EXPECT_EQ(dialog.events.keys[0].key, Key::Enter);
  EXPECT_TRUE(form.events.keys.empty());
  EXPECT_EQ(form.button1Events.clicks, 0);
  EXPECT_EQ(form.events.closeQueries, 0);
  EXPECT_TRUE(form.window->Visible());

  // The core moves the modal window's focus; the keys follow it.
  dialog.events.onKey = [&](const KeyPress& k) {
    if (k.key != Key::Tab) return false;
    dialog.button2->GiveFocus(FocusReason::Keyboard);
    return true;
  };
  user->TypeKey(*form.window, UserKey::Tab);
  user->Settle();
  user->TypeKey(*form.window, UserKey::Space);
  user->Settle();
  EXPECT_EQ(dialog.button2Events.clicks, 1);
  EXPECT_EQ(form.button1Events.clicks + form.button2Events.clicks, 0);

  // Without the modal window over it, the window is its own again.
  form.window->SetModalOver(nullptr);
  dialog.window->Hide();
  form.window->Activate();
  EXPECT_TRUE(user->WaitUntil([&] { return form.edit1->Focused(); }));
  EXPECT_FALSE(user->FocusCuesShown(*form.window)) << "the focus came back as no keyboard move";
  user->Click(*form.button1);
  EXPECT_TRUE(user->WaitUntil([&] { return form.button1Events.clicks == 1; }));
  EXPECT_FALSE(dialog.window->Visible());
}

// Modal windows nest: under two, a window's keys go to the one on top, and
// to the first again once the second has gone.
TEST_F(Contract, ModalWindowsNest) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  SmallForm first({WindowStyle::Dialog, form.window.get()}, {300, 200, 272, 140});
  SmallForm second({WindowStyle::Dialog, first.window.get()}, {320, 220, 272, 140});
  first.edit1->GiveFocus(FocusReason::Other);
  second.edit2->GiveFocus(FocusReason::Other);
  form.window->SetModalOver(first.window.get());
  form.window->SetModalOver(second.window.get());
  first.window->SetModalOver(second.window.get());
  user->TypeText(*form.window, "2");
  user->Settle();
  form.window->SetModalOver(first.window.get());
  first.window->SetModalOver(nullptr);
  user->TypeText(*form.window, "1");
  user->Settle();
  form.window->SetModalOver(nullptr);
  EXPECT_EQ(second.edit2->Text(), "2");
  EXPECT_EQ(first.edit1->Text(), "1");
  EXPECT_TRUE(form.events.keys.empty());
}

TEST_F(Contract, AModalLoopEndsOnEndModalLoopAsClosed) {
  bool ran = false;
  user->After(10, [&] {
    ran = true;
    platform->EndModalLoop();
  });
  EXPECT_EQ(platform->RunModalLoop(), ModalEnd::Closed);
  EXPECT_TRUE(ran);
}

TEST_F(Contract, ModalLoopsNestAndEachEndEndsTheInnermost) {
  std::vector<std::string> trail;
  user->After(10, [&] {
    trail.push_back("inner");
    user->After(10, [&] { platform->EndModalLoop(); });
    trail.push_back(platform->RunModalLoop() == ModalEnd::Closed ? "inner closed" : "inner ending");
    user->After(10, [&] { platform->EndModalLoop(); });
  });
  trail.push_back("outer");
  trail.push_back(platform->RunModalLoop() == ModalEnd::Closed ? "outer closed" : "outer ending");
  EXPECT_EQ(trail, (std::vector<std::string>{"outer", "inner", "inner closed", "outer closed"}));
}

// An end asked for with no modal loop running ends none that comes later.
TEST_F(Contract, AnEndWithNoLoopRunningEndsNoLaterLoop) {
  platform->EndModalLoop();
  bool ended = false;
  user->After(30, [&] {
    ended = true;
    platform->EndModalLoop();
  });
  EXPECT_EQ(platform->RunModalLoop(), ModalEnd::Closed);
  EXPECT_TRUE(ended) << "the loop ended before it was told to";
  if (!ended) {
    EXPECT_TRUE(user->WaitUntil([&] { return ended; }));
  }
}

// The loop's end ends every modal loop inside it: each says the application
// is ending, innermost first; the quit goes on to the loop around them.
TEST_F(Contract, QuitLoopEndsEveryModalLoopAsTheApplicationEnding) {
  std::vector<std::string> trail;
  bool stuck = false;
  user->After(10, [&] {
    user->After(10, [&] {
      user->After(10, [&] { platform->QuitLoop(); });
      trail.push_back(platform->RunModalLoop() == ModalEnd::ApplicationEnding ? "inner ending" : "inner closed");
    });
    trail.push_back(platform->RunModalLoop() == ModalEnd::ApplicationEnding ? "outer ending" : "outer closed");
  });
  user->After(10000, [&] {
    stuck = true;
    platform->QuitLoop();
  });
  platform->RunLoop();
  EXPECT_FALSE(stuck) << "the main loop did not end with the quit";
  EXPECT_EQ(trail, (std::vector<std::string>{"inner ending", "outer ending"}));
}

TEST_F(Contract, AQuitBeforeTheModalLoopEndsItAtOnceAndGoesOnToTheMainLoop) {
  bool stuck = false;
  user->After(10000, [&] {
    stuck = true;
    platform->QuitLoop();
  });
  platform->QuitLoop();
  EXPECT_EQ(platform->RunModalLoop(), ModalEnd::ApplicationEnding);
  platform->RunLoop();
  EXPECT_FALSE(stuck);
  // The next loop starts afresh.
  user->CancelPending();
  bool ended = false;
  user->After(10, [&] {
    ended = true;
    platform->EndModalLoop();
  });
  EXPECT_EQ(platform->RunModalLoop(), ModalEnd::Closed);
  EXPECT_TRUE(ended) << "the loop after the quit did not run";
  // An end that came with no loop running must end no later one.
  if (!ended) {
    EXPECT_TRUE(user->WaitUntil([&] { return ended; }));
  }
}

// ---- the error box ----------------------------------------------------------------

// The core makes the error box modal: it blocks the window under it, shows
// the box over it and gives it the activation back; the box keeps the
// window from input meanwhile and shows itself.
TEST_F(Contract, AnErrorBoxClosedByItsUserSaysClosedAndGivesTheFocusBack) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  ASSERT_TRUE(form.Focus(*form.edit2, form.edit2Events));
  bool shown = false;
  user->OnNextBox([&] {
    shown = true;
    // The window under it takes no click and no close request meanwhile.
    user->Click(*form.button1);
    user->CloseBox(*form.window);
    user->Settle();
    user->CloseBoxShown();
  });
  form.window->SetUnderErrorBox(true);
  EXPECT_EQ(platform->ShowErrorBox(test_support::ErrorBox("min_max", "'' is not a valid integer value.", form.window.get())),
            ModalEnd::Closed);
  form.window->SetUnderErrorBox(false);
  form.window->Activate();
  EXPECT_TRUE(shown);
  user->Settle();
  EXPECT_EQ(form.button1Events.clicks, 0);
  EXPECT_EQ(form.events.closeQueries, 0);
  EXPECT_TRUE(user->WaitUntil([&] { return form.edit2->Focused(); }));
}

// The core lays out the box's text by the backend's measures: a long word
// is cut (the box's own break between its pieces), and the box shown is
// as large as they said, or a little smaller (Windows lays out its box
// itself), never larger, so that a box they make fit its screen fits.
TEST_F(Contract, AnErrorBoxIsAsLargeAsItsMeasuresSay) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  const std::string longEntry = "'" + std::string(255, 'W') + "' is not a valid integer value.";
  for (const std::string& message : {std::string("Nie wprowadzono zadnej liczby."), longEntry}) {
    const vcl::driver::ErrorBoxContent box =
        test_support::LaidOutErrorBox(*platform, "min_max", message, form.window.get());
    const std::unique_ptr<vcl::driver::ErrorBoxMeasures> measures = platform->MeasureErrorBox(box);
    const vcl::driver::Size said = measures->OuterSize(box.message);
    EXPECT_EQ(box.message != message, message == longEntry);
    EXPECT_NE(box.message.find(measures->WordBreak()) != std::string::npos, message != longEntry);
    vcl::driver::Size shown;
    user->OnNextBox([&] {
      shown = user->BoxShownSize();
      user->CloseBoxShown();
    });
    form.window->SetUnderErrorBox(true);
    EXPECT_EQ(platform->ShowErrorBox(box), ModalEnd::Closed);
    form.window->SetUnderErrorBox(false);
    const std::string seen = std::to_string(shown.Width) + "x" + std::to_string(shown.Height) + " shown, " +
                             std::to_string(said.Width) + "x" + std::to_string(said.Height) + " measured";
    EXPECT_LE(shown.Width, said.Width) << seen;
    EXPECT_LE(shown.Height, said.Height) << seen;
    EXPECT_GE(shown.Height, said.Height - 40) << seen;
    const vcl::driver::Rect area = platform->WorkArea(form.window.get());
    EXPECT_LE(shown.Height, area.Height) << seen;
    EXPECT_LE(shown.Width, area.Width) << seen;
  }
}

TEST_F(Contract, AnErrorBoxEndsWithTheLoop) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  user->OnNextBox([&] { platform->QuitLoop(); });
  EXPECT_EQ(platform->ShowErrorBox(test_support::ErrorBox("min_max", "x")), ModalEnd::ApplicationEnding);
  // The quit went on to the loop around the box.
  bool stuck = false;
  user->After(10000, [&] {
    stuck = true;
    platform->QuitLoop();
  });
  platform->RunLoop();
  EXPECT_FALSE(stuck);
}

// ---- scrolling ----------------------------------------------------------------------

// The extent the core gives is what the client area scrolls over: scroll
// bars for what reaches past it, none once it fits again, and the controls
// stay where they are in the content whatever the window's size.
TEST_F(Contract, TheContentExtentGivesScrollBarsForWhatReachesPastTheClientArea) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  using Bars = contract::NativeUser::ScrollBars;
  auto bars = [&] { return user->ScrollBarsShown(*form.window); };
  auto barsBecome = [&](Bars wanted) { return user->WaitUntil([&] { return bars() == wanted; }); };
  user->Settle();
  EXPECT_EQ(bars(), (Bars{false, false}));
  const Rect client = user->ContentView(*form.window);
  const Rect button = user->ShownAt(*form.button1);
  EXPECT_EQ(button, (Rect{176, 64, 113, 25}));

  form.window->SetContentExtent({client.Width + 200, 121});
  EXPECT_TRUE(barsBecome({true, false})) << "wider than the client area";
  form.window->SetContentExtent({289, client.Height + 200});
  EXPECT_TRUE(barsBecome({false, true})) << "taller than the client area";
  form.window->SetContentExtent({289, 121});
  EXPECT_TRUE(barsBecome({false, false})) << "back within the client area";

  // The window made smaller than its content, and large again.
  form.window->SetBounds({71, 186, 200, 120});
  EXPECT_TRUE(barsBecome({true, true}));
  EXPECT_EQ(user->ShownAt(*form.button1), button) << "a control moved with the window's size";
  form.window->SetBounds({71, 186, 400, 235});
  EXPECT_TRUE(barsBecome({false, false}));
  EXPECT_EQ(user->ShownAt(*form.button1), button);
}

// ScrollIntoView scrolls as little as shows the area: a control below the
// visible part comes up to the view's bottom edge, one above it down to its
// top edge; one in view stays; shrunk back, the content is unscrolled.
TEST_F(Contract, ScrollIntoViewScrollsAsLittleAsShowsTheArea) {
  SmallForm form;
  const Rect low{88, 400, 73, 21};
  form.edit2->SetBounds(low);
  form.window->SetContentExtent({289, 421});
  ASSERT_TRUE(form.ShowAndActivate());
  ASSERT_TRUE(user->WaitUntil([&] { return user->ScrollBarsShown(*form.window).vertical; }));
  user->Settle();
  const Rect view = user->ContentView(*form.window);
  ASSERT_LT(view.Height, 400) << "the client area shows Edit2 without scrolling";
  EXPECT_FALSE(Contains(view, user->ShownAt(*form.edit2)));

  form.window->ScrollIntoView(low);
  EXPECT_TRUE(user->WaitUntil([&] { return Contains(view, user->ShownAt(*form.edit2)); }))
      << ::testing::PrintToString(user->ShownAt(*form.edit2)) << " in " << ::testing::PrintToString(view);
  const Rect shown = user->ShownAt(*form.edit2);
  EXPECT_EQ(shown.Top + shown.Height, view.Top + view.Height) << "scrolled further than needed";
  EXPECT_EQ(shown.Left, 88) << "scrolled across with nothing to the side";
  const int scrolled = 400 - shown.Top;

  // In view already: nothing moves.
  form.window->ScrollIntoView({176, 64 + scrolled, 113, 25});
  user->Settle();
  EXPECT_EQ(user->ShownAt(*form.edit2), shown);

  // Above the visible part: down to its top edge.
  form.window->ScrollIntoView({88, 48, 73, 21});
  EXPECT_TRUE(user->WaitUntil([&] { return user->ShownAt(*form.edit1).Top == view.Top; }))
      << ::testing::PrintToString(user->ShownAt(*form.edit1));

  // Scrolled down again, then the content shrinks back within the client area.
  form.window->ScrollIntoView(low);
  ASSERT_TRUE(user->WaitUntil([&] { return Contains(view, user->ShownAt(*form.edit2)); }));
  form.edit2->SetBounds({88, 96, 73, 21});
  form.window->SetContentExtent({289, 121});
  EXPECT_TRUE(
      user->WaitUntil([&] { return user->ScrollBarsShown(*form.window) == contract::NativeUser::ScrollBars{}; }));
  EXPECT_TRUE(user->WaitUntil([&] { return user->ShownAt(*form.edit1) == Rect{88, 48, 73, 21}; }))
      << "still scrolled: " << ::testing::PrintToString(user->ShownAt(*form.edit1));
}

// An area wider than the view shows from its left edge.
TEST_F(Contract, AnAreaLargerThanTheViewShowsItsTopLeftPart) {
  SmallForm form;
  form.window->SetContentExtent({1400, 121});
  ASSERT_TRUE(form.ShowAndActivate());
  ASSERT_TRUE(user->WaitUntil([&] { return user->ScrollBarsShown(*form.window).horizontal; }));
  user->Settle();
  form.window->ScrollIntoView({176, 64, 1000, 25});
  EXPECT_TRUE(
      user->WaitUntil([&] { return user->ShownAt(*form.button1).Left == user->ContentView(*form.window).Left; }))
      << ::testing::PrintToString(user->ShownAt(*form.button1));
}

// A window larger than its screen is given the screen's whole free area by
// the core: it shows at exactly that frame, and its scroll bars reach the
// farthest control.
TEST_F(Contract, AWindowGivenTheWholeWorkAreaShowsThereAndScrollsToItsFarthestControl) {
  const Rect area = platform->WorkArea(nullptr);
  SmallForm form({}, area);
  const Rect far{area.Width + 100, area.Height + 100, 75, 23};
  form.button2->SetBounds(far);
  form.window->SetContentExtent({far.Left + far.Width, far.Top + far.Height});
  ASSERT_TRUE(form.ShowAndActivate());
  EXPECT_TRUE(user->WaitUntil([&] { return form.window->Bounds() == area; }))
      << ::testing::PrintToString(form.window->Bounds()) << " in " << ::testing::PrintToString(area);
  EXPECT_TRUE(user->WaitUntil([&] { return user->ScrollBarsShown(*form.window) == contract::NativeUser::ScrollBars{true, true}; }));
  form.window->ScrollIntoView(far);
  const Rect view = user->ContentView(*form.window);
  EXPECT_TRUE(user->WaitUntil([&] { return Contains(view, user->ShownAt(*form.button2)); }))
      << ::testing::PrintToString(user->ShownAt(*form.button2)) << " in " << ::testing::PrintToString(view);
}

// ---- screen readers --------------------------------------------------------------

// A box linked to a label by the label's id is named by it for a screen
// reader; unlinked, it is not; the link goes to the label given last.
TEST_F(Contract, ABoxLinkedToALabelIsNamedByItForAScreenReader) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  // Edit2 stands apart from the label: nothing names it by the label yet.
  EXPECT_FALSE(user->NamedBy(*form.edit2, *form.label));
  EXPECT_NE(form.label->Id(), 0);
  EXPECT_NE(form.label->Id(), form.edit2->Id());
  form.edit2->SetLabelledBy(form.label->Id());
  user->Settle();
  EXPECT_TRUE(user->NamedBy(*form.edit2, *form.label));
  EXPECT_EQ(user->AccessibleName(*form.edit2), "Minimum") << "no name of its own: the label's caption";
  EXPECT_FALSE(user->NamedBy(*form.edit1, *form.label)) << "the link names one box";

  form.edit2->SetLabelledBy(0);
  user->Settle();
  EXPECT_FALSE(user->NamedBy(*form.edit2, *form.label));

  // Another label of the window, and then the id of a control that is no label.
  auto labelEvents = std::make_unique<RecordingControl>();
  auto other = form.window->CreateControl(ControlKind::Label, *labelEvents);
  other->SetBounds({16, 144, 46, 19});
  other->SetFont(vcl::TFont{});
  other->SetText("Srednia");
  form.edit2->SetLabelledBy(form.label->Id());
  form.edit2->SetLabelledBy(other->Id());
  user->Settle();
  EXPECT_TRUE(user->NamedBy(*form.edit2, *other));
  EXPECT_FALSE(user->NamedBy(*form.edit2, *form.label));
  EXPECT_EQ(user->AccessibleName(*form.edit2), "Srednia");
  form.edit2->SetLabelledBy(form.button1->Id());
  user->Settle();
  EXPECT_FALSE(user->NamedBy(*form.edit2, *other));
  EXPECT_FALSE(user->NamedBy(*form.edit2, *form.button1));
  other.reset();
}

// A box made after a label that went, linked to a label made later, is
// named by that one: the window does not go by the one that went.
TEST_F(Contract, ABoxLinkedToALabelMadeAfterTheOneBeforeItWentIsNamedByIt) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  const auto make = [&form](ControlKind kind, RecordingControl& events, const char* text) {
    auto peer = form.window->CreateControl(kind, events);
    peer->SetBounds({16, 144, 46, 19});
    peer->SetFont(vcl::TFont{});
    peer->SetText(text);
    return peer;
  };
  RecordingControl goneEvents, boxEvents, laterEvents;
  auto gone = make(ControlKind::Label, goneEvents, "Srednia");
  auto box = make(ControlKind::Edit, boxEvents, "");
  gone.reset();
  auto later = make(ControlKind::Label, laterEvents, "Najmniejsza");
  box->SetLabelledBy(later->Id());
  user->Settle();
  EXPECT_TRUE(user->NamedBy(*box, *later));
  EXPECT_EQ(user->AccessibleName(*box), "Najmniejsza");
  EXPECT_FALSE(user->NamedBy(*form.edit1, *later));
  box->SetLabelledBy(0);
  later.reset();
  box.reset();
}

// A label of another window names nothing here, whatever its id.
TEST_F(Contract, ALabelOfAnotherWindowNamesNothing) {
  SmallForm form;
  SmallForm second;
  form.edit2->SetLabelledBy(second.label->Id());
  user->Settle();
  EXPECT_FALSE(user->NamedBy(*form.edit2, *second.label));
  EXPECT_FALSE(user->NamedBy(*second.edit2, *second.label));
}

// ---- dialog-style windows ----------------------------------------------------------

TEST_F(Contract, ADialogStyleWindowIsMadeShownAndHidden) {
  SmallForm owner;
  ASSERT_TRUE(owner.ShowAndActivate());
  SmallForm dialog({WindowStyle::Dialog, owner.window.get()}, {300, 200, 272, 140});
  EXPECT_FALSE(dialog.window->Visible());
  ASSERT_TRUE(dialog.ShowAndActivate());
  EXPECT_TRUE(dialog.window->Visible());
  ASSERT_TRUE(dialog.Focus(*dialog.edit1, dialog.edit1Events));
  user->TypeText(*dialog.window, "15");
  user->Settle();
  EXPECT_EQ(dialog.edit1->Text(), "15");
  dialog.window->Hide();
  EXPECT_FALSE(dialog.window->Visible());
  owner.window->Activate();
  EXPECT_TRUE(user->WaitUntil([&] { return owner.events.activations >= 2; }));
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  ::testing::InitGoogleTest(&argc, argv);
  std::unique_ptr<Platform> created = CreatePlatform();
  platform = created.get();
  RecordingPlatform platformEvents;
  platform->Start(platformEvents, {"contract_test", "MAINICON"});
  std::unique_ptr<contract::NativeUser> native = contract::MakeNativeUser(*platform);
  user = native.get();
  const int result = RUN_ALL_TESTS();
  native.reset();
  platform->Shutdown();
  std::fflush(nullptr);
  return result;
}
