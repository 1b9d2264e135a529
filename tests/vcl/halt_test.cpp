// Halt: windows first, then the exit procedures newest first, then the
// platform, then the exit code. The recording platform writes its log to
// stderr when it is asked to end the process, and ends it with that code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/vcl/core_fixture.h"
#include "vcl/stdctrls.h"
#include "vcl/system.h"

namespace {

using ::testing::AllOf;
using ::testing::ContainsRegex;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;
using ::testing::Not;

class THaltForm : public vcl::TForm {
 public:
  static constexpr std::string_view kClassName = "THaltForm";
  using TForm::TForm;
  vcl::TEdit* Edit1 = nullptr;
  vcl::TButton* Button1 = nullptr;
  void Button1Click(vcl::TObject*) {
    vcl::Halt();
    Button1->SetCaption("the click went on");  // must never run
  }
  static vcl::LayoutSource StoredLayout() {
    return {"halt.layout", R"(W: THaltForm { Caption: "W" Edit1: TEdit {} Button1: TButton { OnClick: Button1Click } })"};
  }
  static const vcl::PublishedTable<THaltForm>& Published() {
    static const vcl::PublishedTable<THaltForm> table(
        "THaltForm", {vcl::Field("Edit1", &THaltForm::Edit1), vcl::Field("Button1", &THaltForm::Button1),
                      vcl::Method("Button1Click", &THaltForm::Button1Click)});
    return table;
  }
};

class HaltTest : public CoreTest {
 protected:
  void StartShown() {
    app->Initialize();
    app->CreateForm(form);
    form->Show();
    vcl::AddExitProc([this] { fake->Log("first registered"); });
    vcl::AddExitProc([this] { fake->Log("second registered"); });
  }
  THaltForm* form = nullptr;
};

// The whole teardown, as the log has it at the exit.
constexpr const char* kTeardown =
    "DestroyControl Button2\n"
    "DestroyControl Edit1\n"
    "DestroyWindow W\n"
    "second registered\n"
    "first registered\n"
    "Shutdown\n"
    "EndProcess 0\n";

TEST_F(HaltTest, DestroysTheWindowsThenRunsExitProceduresNewestFirstThenReleasesThePlatformAndExits) {
  EXPECT_EXIT(
      {
        StartShown();
        vcl::Halt();
      },
      ExitedWithCode(0), HasSubstr(kTeardown));
}

TEST_F(HaltTest, FromInsideAClickItEndsAtOnceAndNeverReturnsToTheHandler) {
  EXPECT_EXIT(
      {
        StartShown();
        Window().controls.at(1)->UserClick();
        fake->Log("the click returned");
        std::_Exit(99);
      },
      ExitedWithCode(0), AllOf(HasSubstr(kTeardown), Not(HasSubstr("the click went on")),
                               Not(HasSubstr("the click returned")), Not(HasSubstr("ShowErrorBox"))));
}

TEST_F(HaltTest, PassesItsExitCode) {
  EXPECT_EXIT(
      {
        StartShown();
        vcl::Halt(3);
      },
      ExitedWithCode(3), HasSubstr("EndProcess 3"));
}

TEST_F(HaltTest, ReleasesNoPlatformThatWasNeverStarted) {
  EXPECT_EXIT(
      {
        app->CreateForm(form);
        vcl::Halt();
      },
      ExitedWithCode(0), AllOf(HasSubstr("EndProcess 0"), Not(HasSubstr("Shutdown"))));
}

TEST_F(HaltTest, AnExitProcedureThatFailsDoesNotStopTheOthers) {
  EXPECT_EXIT(
      {
        StartShown();
        vcl::AddExitProc([] { throw vcl::Exception("failed release"); });
        vcl::Halt();
      },
      ExitedWithCode(0), ContainsRegex("second registered\nfirst registered\nShutdown\nEndProcess 0"));
}

}  // namespace
