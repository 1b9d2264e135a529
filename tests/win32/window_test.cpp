// The program's window TForm1, made from its stored layout by the platform
// layer's core on the Windows backend, used as a person would: keys,
// button presses, the input dialog and the error box. The ends of the
// process run the program's own start in child processes of this program.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "numbers/number_list.h"
#include "vcl/forms.h"
#include "vcl/system.h"
#include "vcl/win32/text.h"
#include "vcl/win32/window.h"
#include "win32_support.h"
#include "window/min_max.h"

using vcl::Application;
using vcl::win32::WindowText;
using win32_test::OnNextModal;
using win32_test::PostKey;
using win32_test::Pump;
using win32_test::PumpUntil;

namespace {

// The stored order of the controls, which is the order their native
// windows are made in.
enum Control { Label1, Label2, Label3, Label4, Edit1, Edit2, Edit3, Button1, Button2, Button3, kControls };
constexpr const char* kNames[] = {"Label1", "Label2", "Label3", "Label4", "Edit1",
                                  "Edit2",  "Edit3",  "Button1", "Button2", "Button3"};

HWND NativeWindow() { return vcl::win32::NativeHandle(*Form1->WindowHandle()); }

// The controls by the text of their window and the order they were made in
// (the z-order puts each label right before the box it names).
std::vector<HWND> NativeControls() {
  std::vector<HWND> byName(kControls, nullptr);
  const char* captions[] = {"Wyznaczanie minimum, maksimum oraz sredniej n", "Minimum", "Maksimum", "Srednia"};
  std::vector<HWND> edits;
  for (HWND child = ::GetWindow(NativeWindow(), GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const std::string text = WindowText(child);
    const std::string cls = win32_test::ClassOf(child);
    for (int i = 0; i < 4; ++i)
      if (text == captions[i]) byName[i] = child;
    if (cls == "Edit") edits.push_back(child);
    if (text == "Wprowadz dane") byName[Button1] = child;
    if (text == "Koniec") byName[Button2] = child;
    if (text == "Oblicz") byName[Button3] = child;
  }
  // Each box follows the label that names it.
  for (int i = 0; i < 3; ++i) byName[Edit1 + i] = ::GetWindow(byName[Label2 + i], GW_HWNDNEXT);
  return byName;
}
HWND Native(Control c) { return NativeControls()[c]; }

std::string FocusedName() {
  const auto controls = NativeControls();
  for (int i = 0; i < kControls; ++i)
    if (controls[i] == ::GetFocus()) return kNames[i];
  return "(none)";
}

RECT ClientRect(HWND child) {
  RECT rc{};
  ::GetWindowRect(child, &rc);
  ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

std::string InvalidInteger(const std::string& text) { return "'" + text + "' is not a valid integer value."; }

// Shift held for what the core reads of the keyboard.
void HoldShift(bool down) {
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  keys[VK_SHIFT] = down ? 0x80 : 0;
  ::SetKeyboardState(keys);
}

void Key(UINT vk, bool shift = false) {
  if (shift) HoldShift(true);
  PostKey(::GetFocus(), vk);
  Pump(30);
  if (shift) HoldShift(false);
}

struct ErrorBoxSeen {
  bool seen = false;
  std::string caption, text;
};

// Presses "Wprowadz dane", types into the dialog and closes it with OK.
void Enter(const std::wstring& typed, ErrorBoxSeen* error = nullptr) {
  OnNextModal([typed, error](HWND box) {
    ::SetWindowTextW(::GetDlgItem(box, 101), typed.c_str());
    if (error != nullptr) {
      OnNextModal([error](HWND errorBox) {
        error->seen = true;
        error->caption = WindowText(errorBox);
        for (const auto& child : win32_test::ChildrenOf(errorBox))
          if (child.id == 0xFFFF) error->text = child.text;
        ::PostMessageW(errorBox, WM_COMMAND, IDOK, 0);
      });
    }
    ::PostMessageW(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  });
  ::SendMessageW(Native(Button1), BM_CLICK, 0, 0);
  Pump(30);
}

class Win32Window : public ::testing::Test {
 protected:
  void SetUp() override {
    Numbers.clear();
    EnteredText.clear();
    Application->CreateForm(Form1);
    Form1->Show();
    ASSERT_TRUE(PumpUntil([] { return ::GetActiveWindow() == NativeWindow() && ::GetFocus() != nullptr; }));
  }
  void TearDown() override {
    delete Form1;
    Form1 = nullptr;
    Pump(20);
    EXPECT_FALSE(win32_test::ModalMissed());
  }
};

TEST_F(Win32Window, StartsAsDesigned) {
  RECT frame{};
  ::GetWindowRect(NativeWindow(), &frame);
  EXPECT_EQ(frame.left, 71);
  EXPECT_EQ(frame.top, 186);
  EXPECT_EQ(frame.right - frame.left, 400);
  EXPECT_EQ(frame.bottom - frame.top, 235);
  EXPECT_EQ(WindowText(NativeWindow()), "Form1");
  EXPECT_EQ(FocusedName(), "Edit1");
  const LONG_PTR style = ::GetWindowLongPtrW(NativeWindow(), GWL_STYLE);
  EXPECT_EQ(style & (WS_HSCROLL | WS_VSCROLL), 0) << "the controls fit the client area";
  struct Expected {
    Control control;
    RECT rect;  // left, top, right, bottom
    const char* text;
  };
  const Expected table[] = {
      {Label1, {8, 8, 8 + 374, 0}, "Wyznaczanie minimum, maksimum oraz sredniej n"},
      {Label2, {16, 48, 16 + 56, 0}, "Minimum"},
      {Label3, {16, 96, 16 + 67, 0}, "Maksimum"},
      {Label4, {16, 144, 16 + 46, 0}, "Srednia"},
      {Edit1, {88, 48, 88 + 73, 48 + 21}, ""},
      {Edit2, {88, 96, 88 + 73, 96 + 21}, ""},
      {Edit3, {88, 144, 88 + 73, 144 + 21}, ""},
      {Button1, {176, 64, 176 + 113, 64 + 25}, "Wprowadz dane"},
      {Button2, {176, 128, 176 + 113, 128 + 25}, "Koniec"},
      {Button3, {176, 96, 176 + 113, 96 + 25}, "Oblicz"},
  };
  for (const Expected& e : table) {
    const RECT rc = ClientRect(Native(e.control));
    EXPECT_EQ(rc.left, e.rect.left) << kNames[e.control];
    EXPECT_EQ(rc.top, e.rect.top) << kNames[e.control];
    EXPECT_EQ(rc.right, e.rect.right) << kNames[e.control];
    // A label is as high as its font's line, which depends on the face.
    if (e.rect.bottom != 0) {
      EXPECT_EQ(rc.bottom, e.rect.bottom) << kNames[e.control];
    }
    EXPECT_EQ(WindowText(Native(e.control)), e.text);
  }
}

TEST_F(Win32Window, TabVisitsTheTabOrderAndWrapsBothWays) {
  const std::vector<std::string> forward = {"Edit2", "Edit3", "Button1", "Button2", "Button3", "Edit1"};
  for (const std::string& next : forward) {
    Key(VK_TAB);
    EXPECT_EQ(FocusedName(), next);
  }
  const std::vector<std::string> backward = {"Button3", "Button2", "Button1", "Edit3", "Edit2", "Edit1"};
  for (const std::string& next : backward) {
    Key(VK_TAB, true);
    EXPECT_EQ(FocusedName(), next);
  }
}

TEST_F(Win32Window, ArrowsOnButtonsMoveTheFocusAndInABoxTheCaret) {
  Native(Button1);
  Form1->Button1->SetFocus();
  Pump(20);
  Key(VK_RIGHT);
  EXPECT_EQ(FocusedName(), "Button2");
  Key(VK_DOWN);
  EXPECT_EQ(FocusedName(), "Button3");
  Key(VK_DOWN);
  EXPECT_EQ(FocusedName(), "Edit1");
  Form1->Edit1->SetText("123");
  Key(VK_RIGHT);
  EXPECT_EQ(FocusedName(), "Edit1");
}

TEST_F(Win32Window, EnterInABoxAndEscapePressNothing) {
  bool opened = false;
  OnNextModal([&](HWND box) {
    opened = true;
    ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  });
  for (UINT vk : {VK_RETURN, VK_ESCAPE}) Key(vk);
  Form1->Button1->SetFocus();
  Pump(20);
  Key(VK_ESCAPE);
  Pump(100);
  EXPECT_FALSE(opened);
  EXPECT_TRUE(::IsWindowVisible(NativeWindow()));
  win32_test::ForgetNextModal();
}

TEST_F(Win32Window, KeyboardFocusSelectsTheWholeText) {
  Form1->Edit2->SetText("12345");
  Key(VK_TAB);
  DWORD start = 9, end = 9;
  ::SendMessageW(Native(Edit2), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 5u);
}

TEST_F(Win32Window, EnterOrSpaceOnAFocusedButtonPressesIt) {
  for (UINT vk : {VK_RETURN, VK_SPACE}) {
    Form1->Button1->SetFocus();
    Pump(20);
    bool opened = false;
    OnNextModal([&](HWND box) {
      opened = true;
      ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
      // Cancel gives the empty text, which the entry reports.
      OnNextModal([](HWND errorBox) { ::PostMessageW(errorBox, WM_COMMAND, IDOK, 0); });
    });
    Key(vk);
    Pump(100);
    EXPECT_TRUE(opened) << vk;
    EXPECT_EQ(FocusedName(), "Button1") << "the focus comes back";
  }
}

TEST_F(Win32Window, NumbersEnteredAndComputed) {
  for (const wchar_t* n : {L"3", L"1", L"2"}) Enter(n);
  ::SendMessageW(Native(Button3), BM_CLICK, 0, 0);
  Pump(30);
  EXPECT_EQ(WindowText(Native(Edit1)), "1");
  EXPECT_EQ(WindowText(Native(Edit2)), "3");
}

TEST_F(Win32Window, AFailedEntryIsReportedInTheErrorBox) {
  for (const std::wstring typed : {L"", L"abc"}) {
    ErrorBoxSeen error;
    Enter(typed, &error);
    EXPECT_TRUE(error.seen);
    EXPECT_EQ(error.caption, "win32_window");
    EXPECT_EQ(error.text, InvalidInteger(vcl::win32::Utf8(typed)));
    EXPECT_EQ(::GetActiveWindow(), NativeWindow());
  }
}

// ---- the ends, in child processes --------------------------------------------------

struct FindInProcess {
  DWORD process;
  const char* text;
  HWND found = nullptr;
};

BOOL CALLBACK FindChild(HWND hwnd, LPARAM data) {
  auto* find = reinterpret_cast<FindInProcess*>(data);
  if (WindowText(hwnd) == find->text) {
    find->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindTop(HWND hwnd, LPARAM data) {
  auto* find = reinterpret_cast<FindInProcess*>(data);
  DWORD process = 0;
  ::GetWindowThreadProcessId(hwnd, &process);
  if (process != find->process || !::IsWindowVisible(hwnd) || WindowText(hwnd) != "Form1") return TRUE;
  find->found = hwnd;
  return FALSE;
}

HWND WaitForForm(DWORD process) {
  FindInProcess find{process, "Form1"};
  PumpUntil([&] {
    ::EnumWindows(FindTop, reinterpret_cast<LPARAM>(&find));
    return find.found != nullptr;
  }, 15000);
  return find.found;
}

struct EndCase {
  const char* name;
  void (*end)(HWND form);
};

class ProgramEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(ProgramEnds, EveryEndTearsDownInOrderAndExitsWithZero) {
  std::string output;
  const DWORD code = win32_test::RunSelf(L"--run-program %OUTPUT%", &output, nullptr,
                                         [&](const PROCESS_INFORMATION& pi) {
    const HWND form = WaitForForm(pi.dwProcessId);
    ASSERT_NE(form, nullptr);
    Pump(200);
    GetParam().end(form);
  });
  EXPECT_EQ(code, 0u);
  EXPECT_NE(output.find("exit procedure: no window, platform up;"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Roads, ProgramEnds,
    ::testing::Values(EndCase{"Koniec",
                              [](HWND form) {
                                FindInProcess find{0, "Koniec"};
                                ::EnumChildWindows(form, FindChild, reinterpret_cast<LPARAM>(&find));
                                ::PostMessageW(find.found, BM_CLICK, 0, 0);
                              }},
                      EndCase{"CloseBox", [](HWND form) { ::PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0); }},
                      EndCase{"LogOff",
                              [](HWND form) {
                                DWORD_PTR result = 0;
                                ::SendMessageTimeoutW(form, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                                      SMTO_ABORTIFHUNG, 5000, &result);
                                if (result == TRUE)
                                  ::SendMessageTimeoutW(form, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF,
                                                        SMTO_ABORTIFHUNG, 5000, &result);
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

std::FILE* childOutput = nullptr;

// The program's own start, as window/main.cpp runs it.
int RunProgram() {
  vcl::AddExitProc([] {
    bool shown = false;
    for (HWND w = ::FindWindowExW(nullptr, nullptr, L"vcl.Form", nullptr); w != nullptr;
         w = ::FindWindowExW(nullptr, w, L"vcl.Form", nullptr)) {
      DWORD process = 0;
      ::GetWindowThreadProcessId(w, &process);
      shown = shown || (process == ::GetCurrentProcessId() && ::IsWindowVisible(w));
    }
    std::fprintf(childOutput, "exit procedure: %s, platform up;", shown ? "window still shown" : "no window");
  });
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->Run();
  vcl::Halt();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--run-program") {
    childOutput = std::fopen(argv[2], "wb");
    return RunProgram();
  }
  Application->Initialize();
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::fflush(nullptr);
  return result;
}
