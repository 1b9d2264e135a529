// Modal windows: the input dialog as the core builds it, its keys, and the
// program's other windows while it is open.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/vcl/core_fixture.h"
#include "vcl/dialogs.h"
#include "vcl/display_rules.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

namespace {

using fake::ControlKind;
using fake::FakeControl;
using fake::FakeWindow;
using fake::Key;
using vcl::driver::WindowStyle;

constexpr std::string_view kMainLayout = R"(
    Form: TMainForm {
      Caption: "Main"
      Left: 71 Top: 186 Width: 400 Height: 235
      Edit1: TEdit { TabOrder: 0 }
      Button1: TButton { Caption: "Go" TabOrder: 1 }
    })";

class TMainForm : public vcl::TForm {
 public:
  static constexpr std::string_view kClassName = "TMainForm";
  using TForm::TForm;
  vcl::TEdit* Edit1 = nullptr;
  vcl::TButton* Button1 = nullptr;
  static vcl::LayoutSource StoredLayout() { return {"main.layout", kMainLayout}; }
  static const vcl::PublishedTable<TMainForm>& Published() {
    static const vcl::PublishedTable<TMainForm> table(
        "TMainForm", {vcl::Field("Edit1", &TMainForm::Edit1), vcl::Field("Button1", &TMainForm::Button1)});
    return table;
  }
};

class Modal : public CoreTest {
 public:
  void SetUp() override {
    CoreTest::SetUp();
    app->Initialize();
    app->CreateForm(main);
    main->Show();
    Main().Activate();
  }

  FakeWindow& Main() { return *fake->windows.at(0); }
  FakeWindow& Dialog() {
    FakeWindow* dialog = fake->ModalWindow();
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }
  FakeControl& DialogControl(ControlKind kind, int index = 0) { return *Dialog().ControlOfKind(kind, index); }
  FakeControl& Ok() { return DialogControl(ControlKind::Button, 0); }
  FakeControl& Cancel() { return DialogControl(ControlKind::Button, 1); }
  FakeControl& Box() { return DialogControl(ControlKind::Edit); }

  // Opens the input dialog; `user` plays the user while it is open.
  std::string Ask(std::function<void()> user, const std::string& defaultText = "") {
    fake->whileModal = [this, user] {
      const auto once = user;  // the lambda holding `user` goes next
      fake->whileModal = nullptr;
      once();
    };
    return vcl::InputBox("Wprowadz liczbe", "Podaj liczbe n", defaultText);
  }

  // Where `entry` was logged last.
  std::size_t LastLogIndex(const std::string& entry) const {
    const auto it = std::find(fake->log.rbegin(), fake->log.rend(), entry);
    return it == fake->log.rend() ? 0 : static_cast<std::size_t>(fake->log.rend() - it - 1);
  }

  TMainForm* main = nullptr;
};

TEST_F(Modal, TheDialogIsAFixedDialogOverTheActiveWindowWithPromptBoxAndButtons) {
  Ask([&] {
    FakeWindow& dialog = Dialog();
    EXPECT_EQ(dialog.options.style, WindowStyle::Dialog);
    EXPECT_EQ(dialog.options.owner, &Main());
    EXPECT_EQ(dialog.caption, "Wprowadz liczbe");
    const FakeControl& prompt = DialogControl(ControlKind::Label);
    EXPECT_EQ(prompt.text, "Podaj liczbe n");
    EXPECT_TRUE(prompt.wordWrap);
    EXPECT_EQ(Box().maxLength, 255);
    EXPECT_EQ(Box().accessibleName, "Podaj liczbe n");
    EXPECT_EQ(Box().labelledBy, prompt.id);
    EXPECT_EQ(Ok().text, "OK");
    EXPECT_TRUE(Ok().isDefault);
    EXPECT_EQ(Cancel().text, "Cancel");
    EXPECT_FALSE(Cancel().isDefault);
    // Top to bottom: the prompt, the box, then the buttons side by side.
    EXPECT_LT(prompt.bounds.Top + prompt.bounds.Height, Box().bounds.Top);
    EXPECT_LT(Box().bounds.Top + Box().bounds.Height, Ok().bounds.Top);
    EXPECT_EQ(Ok().bounds.Top, Cancel().bounds.Top);
    EXPECT_LT(Ok().bounds.Left + Ok().bounds.Width, Cancel().bounds.Left);
    EXPECT_TRUE(Box().Focused());
    EXPECT_EQ(Box().selectAllCount, 1);
  });
}

// The client area holds the controls with the dialog's margins; the frame
// the platform draws comes around it, and the whole is centred on the work
// area; one larger than that area is cut to it and scrolls.
TEST_F(Modal, TheDialogIsCentredOnTheWorkAreaAndNeverAboveOrLeftOfIt) {
  struct Case {
    vcl::driver::Rect area;
    bool fits;
  };
  for (const Case& c : {Case{{0, 0, 1024, 740}, true}, Case{{100, 50, 800, 600}, true}, Case{{20, 30, 100, 60}, false}}) {
    SCOPED_TRACE(c.area.Width);
    fake->workArea = c.area;
    Ask([&] {
      const FakeWindow& dialog = Dialog();
      const auto& b = dialog.bounds;
      const int clientRight = std::max(Ok().bounds.Left + Ok().bounds.Width, Cancel().bounds.Left + Cancel().bounds.Width);
      if (c.fits) {
        EXPECT_GT(b.Width - dialog.frame.Left - dialog.frame.Right, clientRight);
        EXPECT_EQ(b.Width - dialog.frame.Left - dialog.frame.Right - clientRight, Ok().bounds.Left);  // buttons centred
        EXPECT_LE(std::abs((b.Left - c.area.Left) - (c.area.Left + c.area.Width - b.Left - b.Width)), 1);
        EXPECT_LE(std::abs((b.Top - c.area.Top) - (c.area.Top + c.area.Height - b.Top - b.Height)), 1);
        EXPECT_FALSE(dialog.ScrollBarsShown());
      } else {
        EXPECT_EQ(b, c.area);
        EXPECT_TRUE(dialog.ScrollBarsShown());
      }
    });
  }
}

TEST_F(Modal, EveryWayOfClosingButOkGivesTheDefaultText) {
  struct Case {
    const char* name;
    std::function<void(Modal&)> close;
    bool confirmed;
  };
  const Case cases[] = {
      {"Enter in the box", [](Modal& t) { t.Dialog().KeyDown(Key::Enter); }, true},
      {"OK clicked", [](Modal& t) { t.Ok().UserClick(); }, true},
      {"Enter on OK", [](Modal& t) { t.Dialog().KeyDown(Key::Tab); t.Dialog().KeyDown(Key::Enter); }, true},
      {"Escape in the box", [](Modal& t) { t.Dialog().KeyDown(Key::Escape); }, false},
      {"Cancel clicked", [](Modal& t) { t.Cancel().UserClick(); }, false},
      {"Enter on Cancel",
       [](Modal& t) {
         t.Dialog().KeyDown(Key::Tab, true);
         t.Dialog().KeyDown(Key::Enter);
       },
       false},
      {"Escape on OK", [](Modal& t) { t.Dialog().KeyDown(Key::Tab); t.Dialog().KeyDown(Key::Escape); }, false},
      {"close box", [](Modal& t) { EXPECT_TRUE(t.Dialog().UserClose()); }, false},
      {"closed by another program", [](Modal& t) { t.Dialog().events.NativeClose(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string answer = Ask(
        [&] {
          Box().UserType("42");
          c.close(*this);
        },
        "dflt");
    EXPECT_EQ(answer, c.confirmed ? "42" : "dflt");
    EXPECT_EQ(fake->ModalWindow(), nullptr);  // gone, not only hidden
  }
}

TEST_F(Modal, TabVisitsTheBoxOkAndCancelAndWraps) {
  Ask([&] {
    std::vector<FakeControl*> visited;
    for (int i = 0; i < 3; ++i) {
      Dialog().KeyDown(Key::Tab);
      visited.push_back(Dialog().focused);
    }
    EXPECT_EQ(visited, (std::vector<FakeControl*>{&Ok(), &Cancel(), &Box()}));
  });
}

// While the dialog is open the main window takes nothing: no key, no close
// request (its close check is not even asked), and it gets the activation
// and its focus back afterwards.
TEST_F(Modal, TheOtherWindowsTakeNoInputUntilTheDialogIsClosed) {
  int closeChecks = 0;
  main->OnCloseQuery = [&](vcl::TObject*, bool&) { ++closeChecks; };
  main->Button1->SetFocus();
  Ask([&] {
    EXPECT_EQ(Main().modalOver, &Dialog());
    EXPECT_FALSE(Main().events.NativeCloseQuery());
    EXPECT_FALSE(Main().events.NativeKeyDown({Key::Tab}));
    EXPECT_FALSE(Main().events.NativeKeyDown({Key::Enter}));
    Dialog().KeyDown(Key::Escape);
  });
  EXPECT_EQ(closeChecks, 0);
  EXPECT_FALSE(app->Terminated());
  EXPECT_EQ(Main().modalOver, nullptr);
  EXPECT_EQ(fake->LogStartingWith("Window.Activate").back(), "Window.Activate Main");
  EXPECT_TRUE(Main().UserClose());
  EXPECT_EQ(closeChecks, 1);
}

// Whatever road a press takes to a button under the dialog (a screen
// reader's action, a message from another program: the platform passes
// them on as a click), the core runs no handler for it; the button works
// again once the dialog has gone.
TEST_F(Modal, APressOnAButtonUnderTheDialogRunsNothing) {
  int clicks = 0;
  main->Button1->OnClick = [&](vcl::TObject*) { ++clicks; };
  FakeControl& go = *Main().ControlOfKind(ControlKind::Button);
  Ask([&] {
    go.events.NativeClick();
    EXPECT_TRUE(main->UnderModal());
    EXPECT_EQ(fake->LogStartingWith("MakeWindow dialog").size(), 1u);
    Dialog().KeyDown(Key::Escape);
  });
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(main->UnderModal());
  go.events.NativeClick();
  EXPECT_EQ(clicks, 1);
}

// The error box is as modal as the dialog, the core's way: every window
// takes no input under it, the box belongs to the window that was active,
// which gets the activation back, and its copy text is laid out for it.
TEST_F(Modal, TheErrorBoxBlocksEveryWindowAndGivesTheActivationBack) {
  int clicks = 0;
  main->Button1->OnClick = [&](vcl::TObject*) { ++clicks; };
  FakeControl& go = *Main().ControlOfKind(ControlKind::Button);
  fake->whileModal = [&] {
    fake->whileModal = nullptr;
    EXPECT_TRUE(Main().underErrorBox);
    EXPECT_TRUE(main->UnderModal());
    EXPECT_FALSE(Main().events.NativeCloseQuery());
    EXPECT_FALSE(Main().events.NativeKeyDown({Key::Enter}));
    go.events.NativeClick();
  };
  app->ShowException(std::make_exception_ptr(vcl::Exception("Nie wprowadzono zadnej liczby")));
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(Main().underErrorBox);
  EXPECT_FALSE(main->UnderModal());
  ASSERT_EQ(fake->errorBoxContents.size(), 1u);
  const vcl::driver::ErrorBoxContent& box = fake->errorBoxContents[0];
  EXPECT_EQ(box.owner, &Main());
  EXPECT_EQ(box.message, "Nie wprowadzono zadnej liczby.");
  EXPECT_EQ(box.button, "OK");
  const std::string rule = "---------------------------\n";
  EXPECT_EQ(box.copyText, rule + box.caption + "\n" + rule + "Nie wprowadzono zadnej liczby.\n" + rule + "OK   \n" + rule);
  EXPECT_GT(LastLogIndex("Window.Activate Main"), LastLogIndex("ShowErrorBox " + box.caption + " | " + box.message));
}

// A word too wide for a line of the error box (a long number that was no
// valid entry) is cut into lines a quarter of the screen's free area wide,
// 250 pixels at most, joined by the platform's break; where the box would
// then be taller than its screen, the lines widen an eighth of the screen
// at a time while the box stays within the screen's width. The copy text
// keeps the message whole. The fake box: 6 pixels a byte, 15 a line, 40
// across and 60 down around its text.
TEST_F(Modal, ALongWordInTheErrorBoxIsCutAtTheWidthRule) {
  struct Case {
    int width, height;    // the work area
    std::size_t digits;   // the long word
    std::size_t piece;    // bytes of each of its lines but the last
  } const cases[] = {
      {1024, 740, 100, 41},  // 250 pixels at most
      {600, 740, 100, 25},   // a quarter of 600
      {1024, 740, 40, 40},   // fits: whole
      {320, 240, 255, 26},   // 80 pixels is 20 lines, too tall; 160 fits
      {320, 100, 255, 46},   // never fits: widened until a step more reaches the screen's width
      {300, 100, 255, 43},   // never fits: one step more would make the box wider than the screen
  };
  for (const Case& c : cases) {
    fake->workArea = {0, 0, c.width, c.height};
    fake->errorBoxContents.clear();
    const std::string word(c.digits, '9');
    const std::string message = word + " x.";
    app->ShowException(std::make_exception_ptr(vcl::Exception(message)));
    ASSERT_EQ(fake->errorBoxContents.size(), 1u);
    const vcl::driver::ErrorBoxContent& box = fake->errorBoxContents[0];
    std::string shown;
    for (std::size_t at = 0; at < word.size(); at += c.piece) shown += (at > 0 ? "|" : "") + word.substr(at, c.piece);
    EXPECT_EQ(box.message, shown + " x.") << c.width << "x" << c.height << ", " << c.digits << " digits";
    EXPECT_EQ(box.copyText, vcl::ErrorBoxCopyText(box.caption, message, "OK"));
  }
}

// An error right after the dialog (its Escape) opens over the main window
// without the main window being activated in between (a screen reader
// would announce it and its focused button before the alert, a compositor
// would take the late activation for urgency): it gets the activation once,
// after the box, when the press that opened both has returned.
TEST_F(Modal, AnErrorRightAfterTheDialogPassesNoActivationThroughTheMainWindow) {
  main->Button1->OnClick = [&](vcl::TObject*) {
    fake->whileModal = [&] {
      fake->whileModal = nullptr;
      Dialog().KeyDown(Key::Escape);
    };
    (void)vcl::StrToInt(vcl::InputBox("Wprowadz liczbe", "Podaj liczbe n", ""));
  };
  FakeControl& go = *Main().ControlOfKind(ControlKind::Button);
  go.UserClick();
  ASSERT_EQ(fake->errorBoxContents.size(), 1u);
  EXPECT_EQ(fake->errorBoxContents[0].owner, &Main());
  const std::size_t boxAt = LastLogIndex("ShowErrorBox " + fake->errorBoxContents[0].caption + " | " +
                                         fake->errorBoxContents[0].message);
  const std::size_t hiddenAt = LastLogIndex("Window.Hide Wprowadz liczbe");
  ASSERT_LT(hiddenAt, boxAt);
  const auto activations = fake->LogStartingWith("Window.Activate");
  EXPECT_EQ(std::count(activations.begin(), activations.end(), "Window.Activate Main"), 2);  // SetUp's, the end's
  EXPECT_GT(LastLogIndex("Window.Activate Main"), boxAt);
  EXPECT_EQ(fake->log.back(), "Window.Activate Main");
}

// The first focus and its select-all happen before the dialog shows: keys
// typed ahead land in the box, and the dialog's activation later selects
// nothing that would make the next key replace them.
TEST_F(Modal, KeysTypedBeforeTheDialogIsActiveAreKept) {
  const std::string answer = Ask([&] {
    EXPECT_GT(LastLogIndex("Window.Show"), 0u);
    EXPECT_LT(LastLogIndex(Box().label + ".SelectAll"), LastLogIndex("Window.Show"));
    Box().UserType("-1");  // typed while the main window still had the keyboard
    Dialog().Activate();
    EXPECT_EQ(Box().selectAllCount, 1);
    Box().UserType("-12");
    Dialog().KeyDown(Key::Enter);
  });
  EXPECT_EQ(answer, "-12");
}

TEST_F(Modal, APressAfterTheResultEndsOnlyTheDialogsLoop) {
  Ask([&] {
    Ok().UserClick();
    Ok().UserClick();
  });
  EXPECT_EQ(fake->LogStartingWith("EndModalLoop").size(), 1u);
}

TEST_F(Modal, TheApplicationsEndWhileTheDialogIsOpenAnswersNothing) {
  EXPECT_THROW(Ask([&] { app->Terminate(); }), vcl::EAbort);
  EXPECT_THROW(vcl::InputBox("a", "b", ""), vcl::EAbort);  // none opens on the way out
  EXPECT_EQ(fake->LogStartingWith("MakeWindow dialog").size(), 1u);
}

}  // namespace
