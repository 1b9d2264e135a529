// The application object: start, windows from their layouts, the loop and
// its ends, and the error display.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>

#include "tests/vcl/core_fixture.h"
#include "vcl/dialogs.h"
#include "vcl/stdctrls.h"

namespace {

using fake::ShowState;
using vcl::TButton;
using vcl::TEdit;
using vcl::TObject;

// Edit1, Button1 and Button1Click must match the names in the Published table below, through which
// the layout reaches the class members.
constexpr std::string_view kGoodLayout = R"(
    Form: TTestForm {
      Caption: "Test"
      Edit1: TEdit { TabOrder: 0 }
      Button1: TButton { Caption: "Go" TabOrder: 1 OnClick: Button1Click }
    })";

// A window whose click handler and layout text can be exchanged by each test. Both are static
// because CreateForm makes the object itself and leaves no chance to pass them in.
class TTestForm : public vcl::TForm {
 public:
  static constexpr std::string_view kClassName = "TTestForm";
  using TForm::TForm;
  TEdit* Edit1 = nullptr;
  TButton* Button1 = nullptr;
  void Button1Click(TObject*) {
    // An empty std::function would throw when called, so a click without an action does nothing.
    if (action) action();
  }
  inline static std::function<void()> action;
  inline static std::string_view text = kGoodLayout;
  static vcl::LayoutSource StoredLayout() { return {"test.layout", text}; }
  static const vcl::PublishedTable<TTestForm>& Published() {
    // Built on the first call and then shared by all windows of this class.
    static const vcl::PublishedTable<TTestForm> table(
        "TTestForm", {vcl::Field("Edit1", &TTestForm::Edit1), vcl::Field("Button1", &TTestForm::Button1),
                      vcl::Method("Button1Click", &TTestForm::Button1Click)});
    return table;
  }
};

class ApplicationTest : public CoreTest {
 protected:
  // The statics outlive a test, and an action may hold references to that test's locals. Both are
  // put back, so that no later click calls into a finished test and no later window reads a broken
  // layout.
  void TearDown() override {
    TTestForm::action = nullptr;
    TTestForm::text = kGoodLayout;
    CoreTest::TearDown();
  }
  // Compares whole entries, so a search for RunLoop isn't satisfied by "RunLoop ends".
  bool Logged(const std::string& entry) const {
    return std::find(fake->log.begin(), fake->log.end(), entry) != fake->log.end();
  }
  // Presses Button1 with the mouse, as the window system reports it.
  void ClickButton() { Window().controls.at(1)->UserClick(); }
};

TEST(ApplicationObject, IsMadeWithoutAnyPlatform) {
  vcl::InstallPlatformForTests(nullptr);
  vcl::TApplication application;
  EXPECT_FALSE(vcl::PlatformCreatedForTests());
  EXPECT_FALSE(application.Initialized());
  EXPECT_EQ(application.MainForm(), nullptr);
  // The program's own one exists before main() runs.
  EXPECT_NE(vcl::Application, nullptr);
}

TEST_F(ApplicationTest, InitializeStartsThePlatformOnce) {
  app->Initialize();
  // The second call must leave no second Start entry in the log.
  app->Initialize();
  EXPECT_EQ(fake->LogStartingWith("Start"), std::vector<std::string>{"Start"});
  EXPECT_NE(fake->events, nullptr);
}

TEST_F(ApplicationTest, CreateFormReadsTheLayoutSetsTheReferenceAndTheFirstIsTheMainWindow) {
  TTestForm* first = nullptr;
  TTestForm* second = nullptr;
  // CreateForm takes the pointer by reference and sets it; the class to create follows from the
  // pointer's type.
  app->CreateForm(first);
  app->CreateForm(second);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(app->MainForm(), first);
  EXPECT_EQ(app->ComponentCount(), 2);
  EXPECT_EQ(first->Owner(), app.get());
  EXPECT_EQ(first->Caption(), "Test");
  EXPECT_EQ(first->Name(), "Form");
  EXPECT_EQ(second->Name(), "Form_1");  // names stay unique under the application
  ASSERT_NE(first->Button1, nullptr);
  EXPECT_EQ(first->Button1->Owner(), first);
  EXPECT_EQ(first->Button1->Parent(), first);
  EXPECT_TRUE(fake->windows.empty());  // nothing native until it is shown
}

TEST_F(ApplicationTest, ALayoutErrorLeavesNoWindowAndTheReferenceUnset) {
  // The unknown property makes reading fail when the window object may already exist, so the count
  // below checks that nothing of it stays with the application.
  TTestForm::text = "Form: TTestForm { Colour: clBtnFace }";
  TTestForm* form = nullptr;
  EXPECT_THROW(app->CreateForm(form), vcl::ELayoutError);
  EXPECT_EQ(form, nullptr);
  EXPECT_EQ(app->ComponentCount(), 0);
  EXPECT_EQ(app->MainForm(), nullptr);
}

TEST_F(ApplicationTest, DestroyingTheMainWindowForgetsIt) {
  TTestForm* form = nullptr;
  app->CreateForm(form);
  // Deleting the window directly, not through its owner, must also clear the application's pointer
  // to it.
  delete form;
  EXPECT_EQ(app->MainForm(), nullptr);
}

TEST_F(ApplicationTest, RunShowsTheMainWindowAsAskedWithItsIconAndRunsTheLoopUntilTheCloseBox) {
  TTestForm* form = nullptr;
  app->Initialize();
  app->CreateForm(form);
  fake->startupState = ShowState::Maximized;
  // The fake calls this from inside its loop, so it must be set before Run. The checks see the
  // window as it is while the program runs, and the final UserClose is what lets Run return.
  fake->whileRunning = [&] {
    auto& w = Window();
    EXPECT_TRUE(w.shown);
    EXPECT_EQ(w.showState, ShowState::Maximized);
    EXPECT_EQ(fake->identity.icon, "MAINICON");
    EXPECT_EQ(fake->identity.title, "min_max");
    EXPECT_EQ(w.caption, "Test");
    EXPECT_TRUE(w.UserClose());
  };
  app->Run();
  EXPECT_TRUE(app->Terminated());
  EXPECT_TRUE(Logged("RunLoop ends"));
  // The window is not destroyed by closing; Halt does that.
  EXPECT_EQ(fake->windows.size(), 1u);
}

TEST_F(ApplicationTest, RunWithoutInitializeStartsThePlatformFirst) {
  TTestForm* form = nullptr;
  // Initialize is left out, so Start can come only from Run, and it must precede all other log
  // entries.
  app->CreateForm(form);
  fake->startupState = ShowState::Minimized;
  fake->whileRunning = [&] { app->Terminate(); };
  app->Run();
  EXPECT_EQ(fake->log.front(), "Start");
  EXPECT_EQ(Window().showState, ShowState::Minimized);
}

TEST_F(ApplicationTest, TerminateBeforeTheLoopMeansNoLoop) {
  TTestForm* form = nullptr;
  app->Initialize();
  app->CreateForm(form);
  // Run still shows the main window after this, but must not enter the loop.
  app->Terminate();
  app->Run();
  EXPECT_FALSE(Logged("RunLoop"));
  EXPECT_TRUE(Window().shown);
}

TEST_F(ApplicationTest, CloseQueryCanKeepTheWindowOpen) {
  TTestForm* form = nullptr;
  app->Initialize();
  app->CreateForm(form);
  form->Show();
  // The handler captures this by reference, so changing it later changes the answer without a new
  // handler.
  bool allow = false;
  form->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = allow; };
  EXPECT_FALSE(Window().UserClose());
  EXPECT_FALSE(app->Terminated());
  // The end-of-session question goes through the same close query, so the window's refusal is
  // passed on to the system.
  EXPECT_FALSE(fake->events->NativeQueryEndSession());
  EXPECT_FALSE(app->Terminated());
  allow = true;
  EXPECT_TRUE(Window().UserClose());
  EXPECT_TRUE(app->Terminated());
}

TEST_F(ApplicationTest, TheSessionEndsQuestionChangesNothing) {
  TTestForm* form = nullptr;
  app->Initialize();
  app->CreateForm(form);
  form->Show();
  EXPECT_TRUE(fake->events->NativeQueryEndSession());
  // The session may still go on: the program runs as before.
  EXPECT_FALSE(app->Terminated());
  EXPECT_EQ(fake->windows.size(), 1u);
  EXPECT_FALSE(Logged("QuitLoop"));
}

// The end itself tears everything down inside the announcement, from
// wherever the program is: here from inside an open input dialog, whose
// caller never resumes.
TEST_F(ApplicationTest, TheSessionsEndTearsDownInsideTheCallAndExitsWithZero) {
  // The statement runs in a child process, because the end of the session ends the process itself.
  // The matcher reads what the child wrote to standard error: the window must go before the
  // platform shuts down, and the process end comes last.
  EXPECT_EXIT(
      {
        TTestForm* form = nullptr;
        app->Initialize();
        app->CreateForm(form);
        TTestForm::action = [&] {
          // Three levels are open when this runs: the loop, the click it delivers, and the dialog
          // opened by the click. None of them may resume after the session's end.
          fake->whileModal = [&] { fake->events->NativeEndSession(); };
          vcl::InputBox("Wprowadz liczbe", "Podaj liczbe n", "");
          fake->Log("the dialog's caller went on");
        };
        fake->whileRunning = [&] { ClickButton(); };
        app->Run();
        fake->Log("Run returned");
      },
      ::testing::ExitedWithCode(0),
      ::testing::AllOf(::testing::HasSubstr("DestroyWindow Test\nShutdown\nEndProcess 0"),
                       ::testing::Not(::testing::HasSubstr("went on")),
                       ::testing::Not(::testing::HasSubstr("Run returned")),
                       ::testing::Not(::testing::HasSubstr("ShowErrorBox"))));
}

// A quit that reaches the loop while the input dialog is open ends the
// dialog as the application's end: the entry converts nothing, and no
// error box appears on the way out.
TEST_F(ApplicationTest, ADialogEndedByTheApplicationsEndShowsNoError) {
  TTestForm* form = nullptr;
  app->Initialize();
  app->CreateForm(form);
  // Stays false only if InputBox doesn't return normally. Returning any text, even the default,
  // would set it and go on to the conversion.
  bool converted = false;
  TTestForm::action = [&] {
    // Runs while the dialog is open, so the quit reaches the dialog's loop before the main one.
    fake->whileModal = [&] { app->Terminate(); };
    const std::string text = vcl::InputBox("Wprowadz liczbe", "Podaj liczbe n", "");
    converted = true;
    vcl::StrToInt(text);
  };
  fake->whileRunning = [&] { ClickButton(); };
  app->Run();
  EXPECT_FALSE(converted);
  EXPECT_TRUE(fake->errorBoxes.empty());
  EXPECT_TRUE(Logged("RunLoop ends"));
}

TEST_F(ApplicationTest, NoErrorBoxOnceTheApplicationIsEnding) {
  TTestForm* form = nullptr;
  app->Initialize();
  app->CreateForm(form);
  form->Show();
  // An error box whose loop is ended by the application's end is the last one.
  TTestForm::action = [&] {
    // The first error opens its box, and the application is ended while that box is open. The
    // first box is therefore counted, and the second error finds the application already ending.
    fake->whileModal = [&] { app->Terminate(); };
    throw vcl::Exception("first");
  };
  ClickButton();
  ASSERT_EQ(fake->errorBoxes.size(), 1u);
  // Without this a second box would call Terminate again.
  fake->whileModal = nullptr;
  TTestForm::action = [] { throw vcl::Exception("second"); };
  ClickButton();
  EXPECT_EQ(fake->errorBoxes.size(), 1u);
}

TEST_F(ApplicationTest, AnAbortEndsTheActionWithoutABox) {
  TTestForm* form = nullptr;
  app->Initialize();
  app->CreateForm(form);
  form->Show();
  // EAbort is the silent exception: it leaves the handler like any other, but gives neither a box
  // nor an end of the program.
  TTestForm::action = [] { throw vcl::EAbort(); };
  ClickButton();
  EXPECT_TRUE(fake->errorBoxes.empty());
  EXPECT_FALSE(app->Terminated());
}

TEST_F(ApplicationTest, ClosingAWindowThatIsNotTheMainOneEndsNothing) {
  TTestForm* main = nullptr;
  TTestForm* other = nullptr;
  app->Initialize();
  // Created first, so this is the main window, even though the other one is shown first.
  app->CreateForm(main);
  app->CreateForm(other);
  other->Show();
  // Only the other window has a native counterpart so far, so Window() can mean no other.
  EXPECT_TRUE(Window().UserClose());
  EXPECT_FALSE(app->Terminated());
  main->Show();
  // Closing didn't destroy the first native window, so there are two, and the one added last
  // belongs to the main window.
  ASSERT_EQ(fake->windows.size(), 2u);
  EXPECT_TRUE(fake->windows.back()->UserClose());
  EXPECT_TRUE(app->Terminated());
}

// The error is given as a function that throws, since the cases include a plain int and types with
// no common base.
struct ErrorCase {
  const char* name;
  std::function<void()> raise;
  const char* shown;
};

class ErrorDisplay : public ApplicationTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorDisplay, AnErrorLeavingAClickIsShownWithTheTitleAndTheProgramGoesOn) {
  TTestForm* form = nullptr;
  app->Initialize();
  app->CreateForm(form);
  form->Show();
  TTestForm::action = GetParam().raise;
  // If an exception got past the click, it would end the test here.
  ClickButton();  // returns: nothing reaches the native loop
  ASSERT_EQ(fake->errorBoxes.size(), 1u);
  EXPECT_EQ(fake->errorBoxes[0].caption, "min_max");
  // The shown text ends in exactly one full stop: "broken pipe" gains one, while "Already done."
  // stays as it is.
  EXPECT_EQ(fake->errorBoxes[0].text, GetParam().shown);
  // The next action runs as usual.
  int runs = 0;
  TTestForm::action = [&] { ++runs; };
  ClickButton();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(fake->errorBoxes.size(), 1u);
}

// Both out-of-memory types must give the same text, and a thrown int, which carries no message,
// gets a general one. The names become part of the test names, so they must be unique and free of
// blanks.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ErrorDisplay,
    ::testing::Values(
        ErrorCase{"ConvertError", [] { throw vcl::EConvertError("'' is not a valid integer value"); },
                  "'' is not a valid integer value."},
        ErrorCase{"OutOfMemory", [] { throw vcl::EOutOfMemory("Out of memory"); }, "Out of memory."},
        ErrorCase{"BadAlloc", [] { throw std::bad_alloc(); }, "Out of memory."},
        ErrorCase{"EndsInStop", [] { throw vcl::Exception("Already done."); }, "Already done."},
        ErrorCase{"StdException", [] { throw std::runtime_error("broken pipe"); }, "broken pipe."},
        ErrorCase{"NotAnException", [] { throw 7; }, "Unknown error."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplicationTest, TheErrorBoxCaptionFollowsTheProgramFile) {
  // The caption drops the directory and the extension and keeps only the first letter as a
  // capital, so CALC.EXE gives Calc.
  fake->programFileName = "C:\\APPS\\CALC.EXE";
  // The exception is passed in directly, so the display is checked without a window or a loop.
  app->ShowException(std::make_exception_ptr(vcl::Exception("x")));
  ASSERT_EQ(fake->errorBoxes.size(), 1u);
  EXPECT_EQ(fake->errorBoxes[0].caption, "Calc");
}

TEST_F(ApplicationTest, AnErrorInACloseCheckIsShownAndTheWindowStays) {
  TTestForm* form = nullptr;
  app->Initialize();
  app->CreateForm(form);
  form->Show();
  // Throws without touching the flag, so the refusal must come from the error itself and not from
  // an answer.
  form->OnCloseQuery = [](TObject*, bool&) { throw vcl::Exception("Not now"); };
  EXPECT_FALSE(Window().UserClose());
  ASSERT_EQ(fake->errorBoxes.size(), 1u);
  EXPECT_EQ(fake->errorBoxes[0].text, "Not now.");
  EXPECT_FALSE(app->Terminated());
}

TEST_F(ApplicationTest, InputBoxAsksForAtMost255CharactersAndGivesTheDefaultOnCancel) {
  // One answer is used for each call, in order. A text stands for OK and nullopt for Cancel, so an
  // empty text must come back as it is and not be replaced by the default.
  fake->answers = {std::string("15"), std::nullopt, std::string("")};
  EXPECT_EQ(vcl::InputBox("Wprowadz liczbe", "Podaj liczbe n", "dflt"), "15");
  EXPECT_EQ(vcl::InputBox("Wprowadz liczbe", "Podaj liczbe n", "dflt"), "dflt");
  EXPECT_EQ(vcl::InputBox("Wprowadz liczbe", "Podaj liczbe n", "dflt"), "");  // OK on a cleared box
  ASSERT_EQ(fake->queries.size(), 3u);
  EXPECT_EQ(fake->queries[0].caption, "Wprowadz liczbe");
  EXPECT_EQ(fake->queries[0].prompt, "Podaj liczbe n");
  EXPECT_EQ(fake->queries[0].initial, "dflt");
  EXPECT_EQ(fake->queries[0].maxLength, 255);
}

}  // namespace
