// The program's window TForm1, made from its stored layout by the platform
// layer's core on the Windows backend, used as a person would: keys,
// button presses, the input dialog and the error box. The ends of the
// process run the program's own start in child processes of this program.
#include <windows.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <concepts>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "numbers/number_list.h"
#include "vcl/forms.h"
#include "vcl/system.h"
#include "vcl/win32/fonts.h"
#include "vcl/win32/text.h"
#include "vcl/win32/window.h"
#include "win32_support.h"
#include "window/min_max.h"

using vcl::Application;
using vcl::win32::WindowText;
using win32_test::AccessibleNameOf;
using win32_test::OnNextModal;
using win32_test::PostKey;
using win32_test::Pump;
using win32_test::PumpUntil;

namespace {

// A case of a table, as a failure names it.
template <class Case>
  requires std::convertible_to<decltype(Case::name), const char*>
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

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
  win32_test::PumpIdle();
  if (shift) HoldShift(false);
}

// The input dialog's parts.
HWND DialogEdit(HWND box) { return win32_test::ChildOf(box, "Edit"); }
HWND DialogButton(HWND box, const char* caption) { return win32_test::ChildOf(box, "Button", caption); }

// No modal box of the program is open.
bool NoBoxOpen() {
  bool open = false;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM found) {
        const std::string cls = win32_test::ClassOf(hwnd);
        if (::IsWindowVisible(hwnd) && (cls == "#32770" || cls == "vcl.Dialog")) *reinterpret_cast<bool*>(found) = true;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&open));
  return !open;
}

// Back in the main window, nothing open over it.
bool Waiting() { return NoBoxOpen() && ::GetActiveWindow() == NativeWindow() && ::IsWindowEnabled(NativeWindow()); }

struct ErrorBoxSeen {
  bool seen = false;
  std::string caption, text;
};

// Reads the error box that comes next and closes it with a click on OK.
void ReadNextErrorBox(ErrorBoxSeen* error) {
  OnNextModal([error](HWND errorBox) {
    error->seen = true;
    error->caption = WindowText(errorBox);
    for (const auto& child : win32_test::ChildrenOf(errorBox))
      if (child.id == 0xFFFF) error->text = child.text;
    win32_test::PostClick(DialogButton(errorBox, "OK"));
  });
}

// Presses "Wprowadz dane" with the mouse, puts the text into the dialog's
// box and leaves the dialog by `leave` (a click on OK unless given); comes
// back once the program waits again.
void Enter(const std::wstring& typed, ErrorBoxSeen* error = nullptr, void (*leave)(HWND box) = nullptr) {
  bool left = false;
  OnNextModal([typed, error, leave, &left](HWND box) {
    ::SetWindowTextW(DialogEdit(box), typed.c_str());
    if (error != nullptr) ReadNextErrorBox(error);
    if (leave != nullptr) {
      leave(box);
    } else {
      win32_test::PostClick(DialogButton(box, "OK"));
    }
    left = true;
  });
  win32_test::PostClick(Native(Button1));
  ASSERT_TRUE(PumpUntil([&] { return left && (error == nullptr || error->seen) && Waiting(); }))
      << (win32_test::ModalMissed() ? "no dialog opened" : "the program does not wait again");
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
    EXPECT_FALSE(win32_test::ModalMissed());
    win32_test::ForgetNextModal();
    delete Form1;
    Form1 = nullptr;
    win32_test::PumpIdle();
  }
};

// The face of the buttons and the input dialog at every density a Windows
// user sets: its texts are as large, in design pixels, as at 96 dpi. The
// bitmap face serves the densities it has a size for; at 192 it has none
// (GDI would give the glyphs it has at 144), and a scalable face stands in.
TEST(Win32Fonts, TheWindowsSansFaceGrowsWithEveryDensity) {
  vcl::TFont font;
  font.Name = "MS Sans Serif";
  font.Family = vcl::TFontFamily::SansSerif;
  font.Height = 11;
  const auto base = vcl::win32::MeasureText(font, "Wprowadz dane", 96);
  EXPECT_EQ(std::wstring(vcl::win32::ToLogFont(font, 96).lfFaceName), L"MS Sans Serif");
  for (UINT dpi : {120u, 144u, 192u}) {
    const auto grown = vcl::win32::MeasureText(font, "Wprowadz dane", dpi);
    EXPECT_GE(grown.Height * 100, base.Height * 85) << dpi << " dpi";
    EXPECT_GE(grown.Width * 100, base.Width * 85) << dpi << " dpi";
  }
  const std::wstring at192 = vcl::win32::ToLogFont(font, 192).lfFaceName;
  EXPECT_TRUE(at192 == L"Microsoft Sans Serif" || at192 == L"Tahoma") << "192 dpi";
}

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
  Form1->Button1->SetFocus();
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
  for (UINT vk : {VK_RETURN, VK_ESCAPE}) Key(vk);
  Form1->Button1->SetFocus();
  Key(VK_ESCAPE);
  // A press would have opened a box by now: every key has been handled.
  EXPECT_TRUE(NoBoxOpen());
  EXPECT_TRUE(Numbers.empty());
  EXPECT_TRUE(::IsWindowVisible(NativeWindow()));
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
    bool opened = false;
    ErrorBoxSeen error;
    OnNextModal([&](HWND box) {
      opened = true;
      // Cancel gives the empty text, which the entry reports.
      ReadNextErrorBox(&error);
      win32_test::PostClick(DialogButton(box, "Cancel"));
    });
    PostKey(::GetFocus(), vk);
    EXPECT_TRUE(PumpUntil([&] { return error.seen && Waiting(); })) << vk;
    EXPECT_TRUE(opened) << vk;
    EXPECT_EQ(FocusedName(), "Button1") << "the focus comes back";
  }
}

TEST_F(Win32Window, NumbersEnteredAndComputed) {
  for (const wchar_t* n : {L"3", L"1", L"2"}) Enter(n);
  ::SendMessageW(Native(Button3), BM_CLICK, 0, 0);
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

// ---- the input dialog -----------------------------------------------------------

struct DialogSeen {
  std::string className, caption, prompt, okText, cancelText, editName;
  LONG_PTR style = 0, exStyle = 0, okStyle = 0, cancelStyle = 0;
  HWND owner = nullptr, focus = nullptr, edit = nullptr;
  bool mainEnabled = true;
  int limit = 0;
  DWORD selStart = 9, selEnd = 9;
  RECT frame{}, client{}, work{}, promptRect{}, editRect{}, okRect{}, cancelRect{};
  bool menuHasSize = true, menuHasMinimize = true, menuHasClose = false;
  std::vector<std::string> tabWalk;
};

RECT RectInClient(HWND child, HWND box) {
  RECT rc{};
  ::GetWindowRect(child, &rc);
  ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

DialogSeen ReadDialog(HWND box) {
  DialogSeen d;
  d.className = win32_test::ClassOf(box);
  d.caption = WindowText(box);
  d.style = ::GetWindowLongPtrW(box, GWL_STYLE);
  d.exStyle = ::GetWindowLongPtrW(box, GWL_EXSTYLE);
  d.owner = ::GetWindow(box, GW_OWNER);
  d.mainEnabled = ::IsWindowEnabled(NativeWindow()) != FALSE;
  d.focus = ::GetFocus();
  d.edit = DialogEdit(box);
  const HWND prompt = win32_test::ChildOf(box, "Static");
  const HWND ok = DialogButton(box, "OK");
  const HWND cancel = DialogButton(box, "Cancel");
  d.prompt = WindowText(prompt);
  d.okText = WindowText(ok);
  d.cancelText = WindowText(cancel);
  d.okStyle = ::GetWindowLongPtrW(ok, GWL_STYLE) & 0x0F;
  d.cancelStyle = ::GetWindowLongPtrW(cancel, GWL_STYLE) & 0x0F;
  d.limit = static_cast<int>(::SendMessageW(d.edit, EM_GETLIMITTEXT, 0, 0));
  ::SendMessageW(d.edit, EM_GETSEL, reinterpret_cast<WPARAM>(&d.selStart), reinterpret_cast<LPARAM>(&d.selEnd));
  d.editName = AccessibleNameOf(d.edit);
  ::GetWindowRect(box, &d.frame);
  ::GetClientRect(box, &d.client);
  d.promptRect = RectInClient(prompt, box);
  d.editRect = RectInClient(d.edit, box);
  d.okRect = RectInClient(ok, box);
  d.cancelRect = RectInClient(cancel, box);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  ::GetMonitorInfoW(::MonitorFromWindow(box, MONITOR_DEFAULTTOPRIMARY), &info);
  d.work = info.rcWork;
  HMENU menu = ::GetSystemMenu(box, FALSE);
  d.menuHasSize = ::GetMenuState(menu, SC_SIZE, MF_BYCOMMAND) != static_cast<UINT>(-1);
  d.menuHasMinimize = ::GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND) != static_cast<UINT>(-1);
  d.menuHasClose = ::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) != static_cast<UINT>(-1);
  // The tab order, walked with the keyboard: the box, OK, Cancel, round.
  for (int i = 0; i < 3; ++i) {
    PostKey(::GetFocus(), VK_TAB);
    win32_test::PumpIdle();
    const HWND focus = ::GetFocus();
    d.tabWalk.push_back(focus == d.edit ? "Edit" : WindowText(focus));
  }
  return d;
}

TEST_F(Win32Window, TheInputDialogIsBuiltAsTheProgramDescribesIt) {
  DialogSeen d;
  ErrorBoxSeen error;
  OnNextModal([&](HWND box) {
    d = ReadDialog(box);
    ReadNextErrorBox(&error);
    PostKey(::GetFocus(), VK_ESCAPE);
  });
  win32_test::PostClick(Native(Button1));
  ASSERT_TRUE(PumpUntil([&] { return error.seen && Waiting(); }));
  EXPECT_EQ(d.className, "vcl.Dialog");
  EXPECT_EQ(d.caption, "Wprowadz liczbe");
  EXPECT_EQ(d.prompt, "Podaj liczbe n");
  EXPECT_EQ(d.editName, "Podaj liczbe n") << "the prompt names the box";
  EXPECT_EQ(d.focus, d.edit) << "the focus in the box when it opens";
  EXPECT_EQ(d.selStart, 0u);
  EXPECT_EQ(d.selEnd, 0u);
  EXPECT_EQ(d.limit, 255);
  EXPECT_EQ(d.okText, "OK");
  EXPECT_EQ(d.cancelText, "Cancel");
  EXPECT_EQ(d.okStyle, BS_DEFPUSHBUTTON) << "OK the default button";
  EXPECT_EQ(d.cancelStyle, BS_PUSHBUTTON);
  EXPECT_EQ(d.tabWalk, (std::vector<std::string>{"OK", "Cancel", "Edit"}));
  EXPECT_EQ(d.owner, NativeWindow());
  EXPECT_FALSE(d.mainEnabled) << "the main window takes no input meanwhile";
  EXPECT_EQ(d.style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  EXPECT_NE(d.style & WS_SYSMENU, 0);
  EXPECT_NE(d.exStyle & WS_EX_DLGMODALFRAME, 0);
  EXPECT_FALSE(d.menuHasSize);
  EXPECT_FALSE(d.menuHasMinimize);
  EXPECT_TRUE(d.menuHasClose);
  // Centred on the screen's free area, within a pixel of rounding.
  EXPECT_NEAR(d.frame.left + d.frame.right, d.work.left + d.work.right, 1);
  EXPECT_NEAR(d.frame.top + d.frame.bottom, d.work.top + d.work.bottom, 1);
  // The prompt over the box over the buttons, side by side, all inside.
  EXPECT_LE(d.promptRect.bottom, d.editRect.top);
  EXPECT_LE(d.editRect.bottom, d.okRect.top);
  EXPECT_EQ(d.okRect.top, d.cancelRect.top);
  EXPECT_LT(d.okRect.right, d.cancelRect.left);
  EXPECT_NEAR(d.okRect.left, d.client.right - d.cancelRect.right, 1) << "the buttons centred";
  EXPECT_LE(d.cancelRect.bottom, d.client.bottom);
  EXPECT_LE(d.editRect.right, d.client.right);
  // Escape gave the empty text.
  EXPECT_EQ(error.text, InvalidInteger(""));
  EXPECT_EQ(FocusedName(), "Button1");
}

struct DialogWay {
  const char* name;
  void (*leave)(HWND box);
  bool confirms;
};

class DialogWays : public Win32Window, public ::testing::WithParamInterface<DialogWay> {};

// "8" typed each time: only OK gives it; every other way gives the empty text.
TEST_P(DialogWays, OnlyOkGivesTheTypedText) {
  ErrorBoxSeen error;
  Enter(L"8", GetParam().confirms ? nullptr : &error, GetParam().leave);
  if (GetParam().confirms) {
    EXPECT_EQ(Numbers, std::vector<int32_t>{8});
    EXPECT_FALSE(error.seen);
  } else {
    EXPECT_TRUE(Numbers.empty());
    EXPECT_EQ(error.text, InvalidInteger(""));
  }
  EXPECT_EQ(FocusedName(), "Button1");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DialogWays,
    ::testing::Values(
        DialogWay{"OkButton", [](HWND box) { win32_test::PostClick(DialogButton(box, "OK")); }, true},
        DialogWay{"Enter", [](HWND box) { PostKey(DialogEdit(box), VK_RETURN); }, true},
        DialogWay{"EnterOnOk",
                  [](HWND box) {
                    PostKey(DialogEdit(box), VK_TAB);
                    PostKey(DialogEdit(box), VK_RETURN);
                  },
                  true},
        DialogWay{"CancelButton", [](HWND box) { win32_test::PostClick(DialogButton(box, "Cancel")); }, false},
        DialogWay{"Escape", [](HWND box) { PostKey(DialogEdit(box), VK_ESCAPE); }, false},
        DialogWay{"CloseBox", [](HWND box) { ::PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }, false},
        DialogWay{"AltF4", [](HWND box) { PostKey(DialogEdit(box), VK_F4, true); }, false},
        DialogWay{"CloseFromOutside", [](HWND box) { ::PostMessageW(box, WM_CLOSE, 0, 0); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Win32Window, OkOnTheUntouchedDialogGivesTheEmptyText) {
  ErrorBoxSeen error;
  OnNextModal([&](HWND box) {
    ReadNextErrorBox(&error);
    win32_test::PostClick(DialogButton(box, "OK"));
  });
  win32_test::PostClick(Native(Button1));
  ASSERT_TRUE(PumpUntil([&] { return error.seen && Waiting(); }));
  EXPECT_EQ(error.text, InvalidInteger(""));
}

TEST_F(Win32Window, TheDialogsBoxTakesAtMost255Characters) {
  ErrorBoxSeen error;
  OnNextModal([&](HWND box) {
    for (int i = 0; i < 300; ++i) ::PostMessageW(DialogEdit(box), WM_CHAR, '1', 1);
    ReadNextErrorBox(&error);
    PostKey(DialogEdit(box), VK_RETURN);
  });
  win32_test::PostClick(Native(Button1));
  ASSERT_TRUE(PumpUntil([&] { return error.seen && Waiting(); }));
  // A word too long for the box's width may be shown broken into lines.
  std::string text = error.text;
  std::erase(text, '\r');
  std::erase(text, '\n');
  EXPECT_EQ(text, InvalidInteger(std::string(255, '1')));
}

// Windows' rule: no focus cues until the keyboard moves the focus. Wine
// draws them always; what the program told its window is checked here.
void ExpectCuesHidden(const char* when) {
  EXPECT_EQ(win32_test::FocusCuesOf(NativeWindow()), win32_test::Cues::Hidden)
      << when << "; told: " << ::testing::PrintToString(win32_test::FocusCueChangesOf(NativeWindow()));
}

// Click "Oblicz" on the empty list, click the error box's OK; then
// "Wprowadz dane", the dialog's Cancel and the error box's OK: all with
// the mouse. The clicked button has the focus back, and no cue shows.
TEST_F(Win32Window, AfterMouseOnlyUseOfTheBoxesNoFocusCueShows) {
  ExpectCuesHidden("at the start");
  ErrorBoxSeen empty;
  ReadNextErrorBox(&empty);
  win32_test::PostClick(Native(Button3));
  ASSERT_TRUE(PumpUntil([&] { return empty.seen && Waiting(); }));
  EXPECT_EQ(empty.text, "Nie wprowadzono zadnej liczby.");
  EXPECT_EQ(FocusedName(), "Button3");
  ExpectCuesHidden("after the error box");

  ErrorBoxSeen error;
  Enter(L"", &error, [](HWND box) { win32_test::PostClick(DialogButton(box, "Cancel")); });
  EXPECT_TRUE(error.seen);
  EXPECT_EQ(FocusedName(), "Button1");
  ExpectCuesHidden("after the input dialog and its error box");

  // The keyboard moves the focus: now they show.
  Key(VK_TAB);
  EXPECT_EQ(win32_test::FocusCuesOf(NativeWindow()), win32_test::Cues::Shown);
}

struct EntryRoad {
  const char* name;
  // Presses "Wprowadz dane" (the focus is on it), queued before the keys.
  void (*press)();
};

class TypeAhead : public Win32Window, public ::testing::WithParamInterface<EntryRoad> {};

// "Wprowadz dane" and at once the entry and Enter, queued before the press
// has been handled, for each entry; then "Oblicz". No key is lost: the
// minus neither.
TEST_P(TypeAhead, EveryEntryTypedAheadOfTheDialogArrives) {
  const std::vector<std::string> entries = {"-12", "7", "-3", "25"};
  for (const std::string& entry : entries) {
    Form1->Button1->SetFocus();
    GetParam().press();
    std::vector<win32_test::Stroke> keys = win32_test::StrokesOf(entry);
    keys.push_back({VK_RETURN});
    win32_test::TypeAhead(keys);
    ASSERT_TRUE(PumpUntil([&] { return EnteredText == entry && Waiting(); }))
        << "entered \"" << EnteredText << "\" for " << entry;
  }
  EXPECT_EQ(Numbers, (std::vector<int32_t>{-12, 7, -3, 25}));
  ::SendMessageW(Native(Button3), BM_CLICK, 0, 0);
  EXPECT_EQ(WindowText(Native(Edit1)), "-12");
  EXPECT_EQ(WindowText(Native(Edit2)), "25");
}

INSTANTIATE_TEST_SUITE_P(Roads, TypeAhead,
                         ::testing::Values(EntryRoad{"Click", [] { win32_test::PostClick(Native(Button1)); }},
                                           EntryRoad{"Space", [] { win32_test::TypeAhead({{VK_SPACE}}); }},
                                           EntryRoad{"Enter", [] { win32_test::TypeAhead({{VK_RETURN}}); }}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    // Started through and through: its window the one in front.
    PumpUntil([&] { return ::GetForegroundWindow() == form; });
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
  // A run cut short by its time limit still shows what it had found.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc == 3 && std::string(argv[1]) == "--run-program") {
    childOutput = std::fopen(argv[2], "wb");
    return RunProgram();
  }
  win32_test::StartWatchingFocusCues();
  Application->Initialize();
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::fflush(nullptr);
  return result;
}
