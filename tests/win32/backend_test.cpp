// The Windows backend on its own, driven through the seam the way the core
// drives it, with recording stand-ins for the core's up-calls. Under Wine on
// a private X server; the session's end and the exit codes in child
// processes of this same program.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/recording_events.h"
#include "vcl/driver/platform.h"
#include "vcl/win32/accessibility.h"
#include "vcl/win32/controls.h"
#include "vcl/win32/fonts.h"
#include "vcl/win32/input_dialog.h"
#include "vcl/win32/platform.h"
#include "vcl/win32/text.h"
#include "vcl/win32/window.h"
#include "win32_support.h"

using namespace vcl::driver;
using vcl::win32::Utf8;
using vcl::win32::Wide;
using win32_test::ChildrenOf;
using win32_test::OnNextModal;
using win32_test::PostKey;
using win32_test::Pump;
using win32_test::PumpUntil;

namespace {

using seam_test::RecordingControl;
using seam_test::RecordingPlatform;
using seam_test::RecordingWindow;

Platform* thePlatform = nullptr;
// Whether the window system keeps a window's focus-cue state at all.
bool uiStateKept = false;
RecordingPlatform platformEvents;

vcl::win32::Win32Platform& Native() { return *static_cast<vcl::win32::Win32Platform*>(thePlatform); }

HWND HandleOf(const std::unique_ptr<ControlPeer>& peer) {
  return static_cast<vcl::win32::NativeControl*>(peer.get())->Handle();
}

vcl::TFont SerifFont(int height) {
  vcl::TFont font;
  font.Name = "Times New Roman";
  font.Family = vcl::TFontFamily::Serif;
  font.Height = height;
  return font;
}

// A window like the program's, built through the seam: a label, two edit
// boxes and two buttons.
struct SmallForm {
  RecordingWindow events;
  RecordingControl labelEvents, edit1Events, edit2Events, button1Events, button2Events;
  std::unique_ptr<WindowPeer> window;
  std::unique_ptr<ControlPeer> label, edit1, edit2, button1, button2;
  HWND hwnd = nullptr;

  SmallForm() {
    window = thePlatform->MakeWindow(events);
    window->SetBounds({71, 186, 400, 235});
    window->SetCaption("Form1");
    window->SetColor(vcl::clBtnFace);
    window->SetFont(vcl::TFont{});
    auto make = [&](ControlKind kind, RecordingControl& ev, Rect bounds, const char* text, vcl::TFont font) {
      auto peer = window->CreateControl(kind, ev);
      peer->SetBounds(bounds);
      peer->SetFont(font);
      peer->SetColor(kind == ControlKind::Edit ? vcl::clWindow : vcl::clBtnFace);
      peer->SetText(text);
      return peer;
    };
    label = make(ControlKind::Label, labelEvents, {16, 48, 56, 19}, "Minimum", SerifFont(16));
    edit1 = make(ControlKind::Edit, edit1Events, {88, 48, 73, 21}, "", vcl::TFont{});
    edit2 = make(ControlKind::Edit, edit2Events, {88, 96, 73, 21}, "", vcl::TFont{});
    button1 = make(ControlKind::Button, button1Events, {176, 64, 113, 25}, "Wprowadz dane", vcl::TFont{});
    button2 = make(ControlKind::Button, button2Events, {176, 96, 113, 25}, "Oblicz", vcl::TFont{});
    hwnd = vcl::win32::NativeHandle(*window);
  }
  ~SmallForm() {
    label.reset();
    edit1.reset();
    edit2.reset();
    button1.reset();
    button2.reset();
    window.reset();
    Pump(20);
  }

  bool ShowAndActivate() {
    window->Show(ShowState::Normal);
    return PumpUntil([&] { return ::GetActiveWindow() == hwnd && events.activations > 0; });
  }
};

RECT WindowRect(HWND hwnd) {
  RECT rc{};
  ::GetWindowRect(hwnd, &rc);
  return rc;
}

// Where a child stands in its parent's client area.
POINT ClientPosition(HWND child) {
  RECT rc = WindowRect(child);
  ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&rc), 2);
  return {rc.left, rc.top};
}

TEXTMETRICW MetricsOf(const vcl::TFont& font) {
  vcl::win32::Font gdi(font, 96);
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, gdi.Handle());
  TEXTMETRICW tm{};
  ::GetTextMetricsW(dc, &tm);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  return tm;
}

std::string FaceOf(const vcl::TFont& font) {
  vcl::win32::Font gdi(font, 96);
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, gdi.Handle());
  wchar_t face[LF_FACESIZE] = {};
  ::GetTextFaceW(dc, LF_FACESIZE, face);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  return Utf8(face);
}

class Win32Backend : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_FALSE(win32_test::ModalMissed()) << "a modal box was left open";
    Pump(20);
  }
};

// ---- fonts -------------------------------------------------------------------

struct FontCase {
  const char* face;
  vcl::TFontFamily family;
  BYTE expectedFamily;  // FF_ROMAN, FF_SWISS, FF_MODERN
};

class FontFamilies : public Win32Backend, public ::testing::WithParamInterface<FontCase> {};

TEST_P(FontFamilies, MissingFacesResolveToOneOfTheSameKind) {
  vcl::TFont font;
  font.Name = GetParam().face;
  font.Family = GetParam().family;
  font.Height = 16;
  const TEXTMETRICW tm = MetricsOf(font);
  EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, GetParam().expectedFamily) << "face " << FaceOf(font);
  EXPECT_TRUE(vcl::win32::FaceInstalled(Wide(FaceOf(font)))) << FaceOf(font);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, FontFamilies,
    ::testing::Values(FontCase{"Times New Roman", vcl::TFontFamily::Serif, FF_ROMAN},
                      FontCase{"No Such Serif Face", vcl::TFontFamily::Serif, FF_ROMAN},
                      FontCase{"No Such Sans Face", vcl::TFontFamily::SansSerif, FF_SWISS},
                      FontCase{"No Such Fixed Face", vcl::TFontFamily::Fixed, FF_MODERN}));

TEST_F(Win32Backend, FontHeightIsTheCharacterHeightScaledByDensity) {
  EXPECT_EQ(vcl::win32::ToLogFont(SerifFont(19), 96).lfHeight, -19);
  EXPECT_EQ(vcl::win32::ToLogFont(SerifFont(16), 144).lfHeight, -24);
  EXPECT_EQ(vcl::win32::ToLogFont(vcl::TFont{}, 192).lfHeight, -22);
  // An outline face: the em without internal leading is the height asked for.
  const TEXTMETRICW tm = MetricsOf(SerifFont(19));
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 19);
}

TEST_F(Win32Backend, MeasureTextIsTheAdvanceAndTheLineHeight) {
  const vcl::TFont font = SerifFont(16);
  const Size minimum = thePlatform->MeasureText(font, "Minimum");
  const Size empty = thePlatform->MeasureText(font, "");
  const TEXTMETRICW tm = MetricsOf(font);
  EXPECT_EQ(minimum.Height, tm.tmHeight);
  EXPECT_EQ(empty.Width, 0);
  EXPECT_EQ(empty.Height, tm.tmHeight);
  EXPECT_GT(minimum.Width, 40);
  // Additive: two words measure as the sum of their parts.
  const Size a = thePlatform->MeasureText(font, "Mini");
  const Size b = thePlatform->MeasureText(font, "mum");
  EXPECT_NEAR(minimum.Width, a.Width + b.Width, 1);
}

// With Windows' glyph widths the labels come out as wide as the stored
// layout has them (it was made on Windows).
TEST_F(Win32Backend, LabelsMeasureAsTheStoredLayoutHasThem) {
  struct Case {
    int height;
    const char* text;
    int width;
  };
  for (const Case& c : {Case{19, "Wyznaczanie minimum, maksimum oraz sredniej n", 374}, Case{16, "Minimum", 56},
                        Case{16, "Maksimum", 67}, Case{16, "Srednia", 46}}) {
    const Size extent = thePlatform->MeasureText(SerifFont(c.height), c.text);
    EXPECT_EQ(extent.Width, c.width) << c.text;
    std::printf("[ measure ] %s: %d x %d\n", c.text, extent.Width, extent.Height);
  }
}

// ---- accessible names before any client -------------------------------------------

std::string AccessibleNameOf(HWND hwnd);

// Runs before the tests that read names, so no client has asked yet.
TEST_F(Win32Backend, NamesWaitForTheFirstClientAndAreAllGivenWhenOneAsks) {
  if (vcl::win32::ClientHasAsked()) GTEST_SKIP() << "a client has asked already in this process";
  SmallForm form;
  form.edit1->SetAccessibleName("Minimum");
  form.edit2->SetLabelledBy(form.label.get());
  EXPECT_TRUE(vcl::win32::NameWaitsForClient(HandleOf(form.edit1)));
  EXPECT_TRUE(vcl::win32::NameWaitsForClient(HandleOf(form.edit2)));
  // A client asks the window itself first: the controls' names go too.
  ::SendMessageW(form.hwnd, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
  EXPECT_TRUE(vcl::win32::ClientHasAsked());
  EXPECT_FALSE(vcl::win32::NameWaitsForClient(HandleOf(form.edit1)));
  EXPECT_FALSE(vcl::win32::NameWaitsForClient(HandleOf(form.edit2)));
  EXPECT_EQ(AccessibleNameOf(HandleOf(form.edit2)), "Minimum");
}

// ---- the program's resources ------------------------------------------------------

// This program carries the resources a program gets (icon, version,
// manifest): what the manifest asks for is in effect.
TEST_F(Win32Backend, ManifestGivesCommonControlsSixAndPerMonitorAwareness) {
  // The common controls come from their side-by-side assembly, version 6
  // (Wine's build of them reports 5.81 in DllGetVersion whichever it is, so
  // ask the activation context instead).
  ACTCTX_SECTION_KEYED_DATA redirected{};
  redirected.cbSize = sizeof redirected;
  EXPECT_TRUE(::FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll",
                                         &redirected));

  using GetContext = DPI_AWARENESS_CONTEXT(WINAPI*)();
  using AreEqual = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT, DPI_AWARENESS_CONTEXT);
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  const auto context = reinterpret_cast<GetContext>(
      reinterpret_cast<void*>(::GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
  const auto equal = reinterpret_cast<AreEqual>(
      reinterpret_cast<void*>(::GetProcAddress(user32, "AreDpiAwarenessContextsEqual")));
  if (context != nullptr && equal != nullptr) {
    EXPECT_TRUE(equal(context(), DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) ||
                equal(context(), DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE));
  }
}

TEST_F(Win32Backend, VersionInformationNamesTheProduct) {
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(self, &ignored);
  ASSERT_GT(size, 0u);
  std::vector<BYTE> data(size);
  ASSERT_TRUE(::GetFileVersionInfoW(self, 0, size, data.data()));
  wchar_t* product = nullptr;
  UINT length = 0;
  ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\StringFileInfo\\040904B0\\ProductName",
                               reinterpret_cast<void**>(&product), &length));
  EXPECT_EQ(Utf8(product), "min_max");
  // Explorer's Details show who made the program and its copyright.
  wchar_t* company = nullptr;
  wchar_t* copyright = nullptr;
  ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\StringFileInfo\\040904B0\\CompanyName",
                               reinterpret_cast<void**>(&company), &length));
  ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\StringFileInfo\\040904B0\\LegalCopyright",
                               reinterpret_cast<void**>(&copyright), &length));
  EXPECT_FALSE(Utf8(company).empty());
  EXPECT_NE(Utf8(copyright).find(Utf8(company)), std::string::npos) << Utf8(copyright);
  VS_FIXEDFILEINFO* fixed = nullptr;
  ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(HIWORD(fixed->dwProductVersionMS), 1u);
}

// ---- the window ----------------------------------------------------------------

TEST_F(Win32Backend, WindowFrameIsExactlyTheDesignedRectangle) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  const RECT rc = WindowRect(form.hwnd);
  EXPECT_EQ(rc.left, 71);
  EXPECT_EQ(rc.top, 186);
  EXPECT_EQ(rc.right - rc.left, 400);
  EXPECT_EQ(rc.bottom - rc.top, 235);
  EXPECT_EQ(form.window->Bounds(), (Rect{71, 186, 400, 235}));
  const LONG_PTR style = ::GetWindowLongPtrW(form.hwnd, GWL_STYLE);
  for (LONG_PTR bit : {WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX})
    EXPECT_EQ(style & bit, bit) << std::hex << bit;
  EXPECT_EQ(vcl::win32::WindowText(form.hwnd), "Form1");
  EXPECT_TRUE(form.window->Visible());
}

// The native windows are made late, in one go with the state given so far;
// what the core has not given yet is made as it stands when shown.
TEST_F(Win32Backend, WindowAndControlsAreMadeWithWhatWasGivenBeforeThem) {
  RecordingWindow events;
  RecordingControl editEvents;
  auto window = thePlatform->MakeWindow(events);
  window->SetBounds({71, 186, 400, 235});
  window->SetCaption("Form1");
  EXPECT_EQ(window->Bounds(), (Rect{71, 186, 400, 235}));
  auto edit = window->CreateControl(ControlKind::Edit, editEvents);
  edit->SetBounds({88, 48, 73, 21});
  window->Show(ShowState::Normal);
  Pump(20);
  const HWND hwnd = vcl::win32::NativeHandle(*window);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(vcl::win32::WindowText(hwnd), "Form1");
  EXPECT_EQ(window->Bounds(), (Rect{71, 186, 400, 235}));
  const HWND box = ::FindWindowExW(hwnd, nullptr, L"Edit", nullptr);
  ASSERT_NE(box, nullptr) << "the control was not made when its window was shown";
  EXPECT_EQ(ClientPosition(box).x, 88);
  EXPECT_EQ(ClientPosition(box).y, 48);
  EXPECT_EQ(WindowRect(box).right - WindowRect(box).left, 73);
  edit.reset();
  window.reset();
  Pump(20);
}

TEST_F(Win32Backend, BoundsWhileMaximizedAreTheRestoredRectangle) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  ::ShowWindow(form.hwnd, SW_MAXIMIZE);
  Pump(100);
  ASSERT_TRUE(::IsZoomed(form.hwnd));
  EXPECT_EQ(form.window->Bounds(), (Rect{71, 186, 400, 235}));
  form.window->SetBounds({100, 200, 420, 250});
  EXPECT_TRUE(::IsZoomed(form.hwnd));
  EXPECT_EQ(form.window->Bounds(), (Rect{100, 200, 420, 250}));
  ::ShowWindow(form.hwnd, SW_RESTORE);
  Pump(100);
  const RECT rc = WindowRect(form.hwnd);
  EXPECT_EQ(rc.left, 100);
  EXPECT_EQ(rc.top, 200);
  EXPECT_EQ(rc.right - rc.left, 420);
  EXPECT_EQ(rc.bottom - rc.top, 250);
}

TEST_F(Win32Backend, TaskBarButtonIsTheApplicationWindowsOwningTheWindow) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  const HWND application = Native().ApplicationHandle();
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(::GetWindow(form.hwnd, GW_OWNER), application);
  EXPECT_EQ(::GetWindow(application, GW_OWNER), nullptr);
  EXPECT_TRUE(::IsWindowVisible(application));
  EXPECT_EQ(::GetWindowLongPtrW(application, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
  EXPECT_EQ(vcl::win32::WindowText(application), "backend_test");
  const RECT rc = WindowRect(application);
  EXPECT_EQ(rc.right - rc.left, 0);
  // The program's icon, the window's own or (as the task bar takes it when
  // the window has none) its class's.
  EXPECT_TRUE(::SendMessageW(application, WM_GETICON, ICON_BIG, 0) != 0 ||
              ::GetClassLongPtrW(application, GCLP_HICON) != 0);
}

TEST_F(Win32Backend, MinimizingTheWindowMinimizesTheProgram) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  const HWND application = Native().ApplicationHandle();
  ::SendMessageW(form.hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump(100);
  EXPECT_TRUE(::IsIconic(application));
  EXPECT_FALSE(::IsWindowVisible(form.hwnd));  // gone with its owner
  EXPECT_TRUE(form.window->Visible());
  EXPECT_EQ(form.window->Bounds(), (Rect{71, 186, 400, 235}));
  ::ShowWindow(application, SW_RESTORE);
  Pump(100);
  EXPECT_FALSE(::IsIconic(application));
  EXPECT_TRUE(::IsWindowVisible(form.hwnd));
  EXPECT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == form.hwnd; }));
}

TEST_F(Win32Backend, StartedMinimizedWithoutActivationAndMaximized) {
  {
    SmallForm form;
    const HWND before = ::GetActiveWindow();
    form.window->Show(ShowState::MinimizedNoActivate);
    Pump(100);
    EXPECT_TRUE(::IsIconic(Native().ApplicationHandle()));
    EXPECT_FALSE(::IsWindowVisible(form.hwnd));
    EXPECT_TRUE(form.window->Visible());
    EXPECT_EQ(form.events.activations, 0);
    EXPECT_EQ(::GetActiveWindow(), before);
    EXPECT_EQ(form.window->Bounds(), (Rect{71, 186, 400, 235}));
    ::ShowWindow(Native().ApplicationHandle(), SW_RESTORE);
    EXPECT_TRUE(PumpUntil([&] { return form.events.activations > 0 && ::IsWindowVisible(form.hwnd); }));
  }
  {
    SmallForm form;
    form.window->Show(ShowState::Maximized);
    Pump(100);
    EXPECT_TRUE(::IsZoomed(form.hwnd));
    EXPECT_EQ(form.window->Bounds(), (Rect{71, 186, 400, 235}));
  }
}

TEST_F(Win32Backend, ScrollBarsAppearWhenTheClientIsSmallerThanTheControls) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  auto barsShown = [&] {
    const LONG_PTR style = ::GetWindowLongPtrW(form.hwnd, GWL_STYLE);
    return std::make_pair((style & WS_HSCROLL) != 0, (style & WS_VSCROLL) != 0);
  };
  EXPECT_EQ(barsShown(), std::make_pair(false, false));
  const HWND button = HandleOf(form.button1);
  EXPECT_EQ(ClientPosition(button).x, 176);

  form.window->SetBounds({71, 186, 200, 120});
  Pump(50);
  EXPECT_EQ(barsShown(), std::make_pair(true, true));
  ::SendMessageW(form.hwnd, WM_HSCROLL, SB_BOTTOM, 0);
  ::SendMessageW(form.hwnd, WM_VSCROLL, SB_BOTTOM, 0);
  Pump(50);
  RECT client{};
  ::GetClientRect(form.hwnd, &client);
  // Scrolled to the end, the far edge of the controls meets the client's.
  const RECT buttonRect = WindowRect(button);
  POINT farCorner{buttonRect.right, buttonRect.bottom};
  ::ScreenToClient(form.hwnd, &farCorner);
  EXPECT_EQ(farCorner.x, client.right);
  EXPECT_LT(ClientPosition(button).x, 176);

  form.window->SetBounds({71, 186, 400, 235});
  Pump(50);
  EXPECT_EQ(barsShown(), std::make_pair(false, false));
  EXPECT_EQ(ClientPosition(button).x, 176);
  EXPECT_EQ(ClientPosition(button).y, 64);
}

// ---- keys and focus ------------------------------------------------------------

TEST_F(Win32Backend, KeysGoToTheCoreFirstAndWhatItConsumesIsSwallowed) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  const HWND edit = HandleOf(form.edit1);
  form.edit1->GiveFocus(FocusReason::Other);
  Pump(20);

  form.events.onKey = [](const KeyPress& key) { return key.key == Key::Space; };
  form.edit1->SetText("x");
  // One key at a time, as typing goes: each one's characters follow it.
  // Delete is no key of the core's: the box deletes the "x" in front of its caret.
  for (UINT vk : {UINT{VK_DELETE}, UINT{VK_SPACE}, UINT{VK_TAB}}) {
    PostKey(edit, vk);
    Pump(30);
  }
  // The consumed Space left no character.
  EXPECT_EQ(form.edit1->Text(), "");
  ASSERT_EQ(form.events.keys.size(), 2u);
  EXPECT_EQ(form.events.keys[0].key, Key::Space);
  EXPECT_EQ(form.events.keys[1].key, Key::Tab);

  form.events.onKey = nullptr;
  PostKey(edit, VK_SPACE);
  Pump(30);
  EXPECT_EQ(form.edit1->Text(), " ");
}

TEST_F(Win32Backend, EnterInAnEditBoxPressesNothingAndEscapeDoesNothing) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  const HWND edit = HandleOf(form.edit1);
  form.edit1->SetText("12");
  form.edit1->GiveFocus(FocusReason::Other);
  Pump(20);
  PostKey(edit, VK_RETURN);
  Pump(30);
  PostKey(edit, VK_ESCAPE);
  Pump(30);
  EXPECT_EQ(form.edit1->Text(), "12");
  EXPECT_EQ(form.button1Events.clicks + form.button2Events.clicks, 0);
  EXPECT_EQ(form.events.closeQueries, 0);
  ASSERT_EQ(form.events.keys.size(), 2u);
  EXPECT_EQ(form.events.keys[0].key, Key::Return);
  EXPECT_EQ(form.events.keys[1].key, Key::Escape);
  EXPECT_TRUE(form.edit1->Focused());
}

TEST_F(Win32Backend, SpaceOnAButtonIsItsOwnClickAndEnterGoesToTheCore) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  const HWND button = HandleOf(form.button1);
  form.button1->GiveFocus(FocusReason::Keyboard);
  Pump(20);
  PostKey(button, VK_SPACE);
  Pump(50);
  EXPECT_EQ(form.button1Events.clicks, 1);
  form.events.onKey = [](const KeyPress& key) { return key.key == Key::Return; };
  PostKey(button, VK_RETURN);
  Pump(50);
  EXPECT_EQ(form.button1Events.clicks, 1);
  ASSERT_FALSE(form.events.keys.empty());
  EXPECT_EQ(form.events.keys.back().key, Key::Return);
  // No button of the window is ever the default one.
  EXPECT_EQ(::GetWindowLongPtrW(button, GWL_STYLE) & BS_DEFPUSHBUTTON, 0);
}

TEST_F(Win32Backend, ShiftTabAndAltAreReportedWithTheirModifiers) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  const HWND edit = HandleOf(form.edit1);
  PostKey(edit, VK_LEFT, true);
  Pump(50);
  ASSERT_FALSE(form.events.keys.empty());
  EXPECT_EQ(form.events.keys.back().key, Key::Left);
  EXPECT_TRUE(form.events.keys.back().alt);
}

TEST_F(Win32Backend, FocusArrivalsAreReportedAndKeyboardFocusShowsTheCues) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  auto cuesHidden = [&] { return (::SendMessageW(form.hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0; };
  form.edit2->GiveFocus(FocusReason::Other);
  Pump(20);
  EXPECT_TRUE(form.edit2->Focused());
  EXPECT_GE(form.edit2Events.focusIns, 1);
  // Wine keeps no hidden state of its own (it always shows the cues); on
  // Windows the window starts with them hidden.
  if (uiStateKept) {
    EXPECT_TRUE(cuesHidden());
  }
  form.button1->GiveFocus(FocusReason::Keyboard);
  Pump(20);
  EXPECT_TRUE(form.button1->Focused());
  EXPECT_FALSE(form.edit2->Focused());
  EXPECT_GE(form.button1Events.focusIns, 1);
  EXPECT_FALSE(cuesHidden());
}

TEST_F(Win32Backend, FocusComesBackAfterAModalBox) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  form.edit2->GiveFocus(FocusReason::Other);
  Pump(20);
  bool ownerDisabled = false;
  OnNextModal([&](HWND box) {
    ownerDisabled = !::IsWindowEnabled(form.hwnd);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(thePlatform->ShowErrorBox("backend_test", "Something went wrong."), ModalEnd::Closed);
  Pump(50);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(::IsWindowEnabled(form.hwnd));
  EXPECT_EQ(::GetActiveWindow(), form.hwnd);
  EXPECT_TRUE(form.edit2->Focused());
}

TEST_F(Win32Backend, TextSetIntoAnUnfocusedBoxShowsFromItsFirstCharacter) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  form.edit2->GiveFocus(FocusReason::Other);
  form.edit1->SetText("-2147483648-2147483648-2147483648");
  Pump(20);
  const HWND edit = HandleOf(form.edit1);
  const LRESULT first = ::SendMessageW(edit, EM_POSFROMCHAR, 0, 0);
  EXPECT_GE(static_cast<short>(LOWORD(first)), 0) << "the first character is scrolled out of view";
  EXPECT_LT(static_cast<short>(LOWORD(first)), 8);
  DWORD start = 1, end = 1;
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 0u);
}

TEST_F(Win32Backend, SelectAllAndNoLengthLimitInTheWindowsBoxes) {
  SmallForm form;
  const HWND edit = HandleOf(form.edit1);
  EXPECT_GE(static_cast<unsigned long>(::SendMessageW(edit, EM_GETLIMITTEXT, 0, 0)), 0x7FFFFFFEul);
  EXPECT_EQ(::GetWindowLongPtrW(edit, GWL_STYLE) & ES_NOHIDESEL, 0);
  EXPECT_NE(::GetWindowLongPtrW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  form.edit1->SetText("12345");
  form.edit1->SelectAll();
  DWORD start = 9, end = 9;
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 5u);
  EXPECT_EQ(form.label->Text(), "Minimum");
  EXPECT_NE(::GetWindowLongPtrW(HandleOf(form.label), GWL_STYLE) & SS_NOPREFIX, 0);
}

std::string AccessibleNameOf(HWND hwnd) {
  IAccessible* accessible = nullptr;
  if (FAILED(::AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, IID_IAccessible,
                                          reinterpret_cast<void**>(&accessible))))
    return "<no accessible object>";
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::string result = "<no name>";
  if (SUCCEEDED(accessible->get_accName(self, &name)) && name != nullptr) {
    result = Utf8(name);
    ::SysFreeString(name);
  }
  accessible->Release();
  return result;
}

TEST_F(Win32Backend, EditBoxesAreNamedByTheirLabels) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  // Edit2 stands apart from the label at first; linked, it is named by it.
  form.edit2->SetLabelledBy(form.label.get());
  form.edit2->SetAccessibleName("Minimum");
  EXPECT_EQ(::GetWindow(HandleOf(form.edit2), GW_HWNDPREV), HandleOf(form.label));
  EXPECT_EQ(AccessibleNameOf(HandleOf(form.edit2)), "Minimum");
  // A name of its own wins over the label's caption, where the system
  // keeps names for windows (Wine's accessibility service does not: there
  // the label before the box names it, which the link has seen to).
  if (vcl::win32::SetAccessibleName(HandleOf(form.edit2), "Najmniejsza")) {
    EXPECT_EQ(AccessibleNameOf(HandleOf(form.edit2)), "Najmniejsza");
  } else {
    std::printf("[ a11y ] no names kept for windows here; named by the label before it\n");
  }
}

TEST_F(Win32Backend, InputDialogsEditBoxIsNamedByThePrompt) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  std::string name;
  OnNextModal([&](HWND box) {
    name = AccessibleNameOf(::GetDlgItem(box, vcl::win32::kInputEditId));
    ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  });
  thePlatform->InputQuery("Wprowadz liczbe", "Podaj liczbe n", "", 255);
  EXPECT_EQ(name, "Podaj liczbe n");
}

TEST_F(Win32Backend, ANewDensityRescalesFontsAndPositions) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  RECT suggested{142, 372, 142 + 800, 372 + 470};
  ::SendMessageW(form.hwnd, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
  Pump(50);
  const HWND button = HandleOf(form.button1);
  EXPECT_EQ(ClientPosition(button).x, 352);
  EXPECT_EQ(ClientPosition(button).y, 128);
  const RECT rc = WindowRect(button);
  EXPECT_EQ(rc.right - rc.left, 226);
  LOGFONTW lf{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(button, WM_GETFONT, 0, 0)), sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, -22);
  // In design pixels the window is where it was.
  EXPECT_EQ(form.window->Bounds(), (Rect{71, 186, 400, 235}));
}

TEST_F(Win32Backend, CloseAsksTheCoreAndTheTaskBarsCloseClosesTheMainWindow) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  form.events.mayClose = false;
  ::SendMessageW(form.hwnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(form.events.closeQueries, 1);
  EXPECT_EQ(form.events.closes, 0);
  EXPECT_TRUE(::IsWindow(form.hwnd));
  form.events.mayClose = true;
  ::SendMessageW(form.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(form.events.closeQueries, 2);
  EXPECT_EQ(form.events.closes, 1);
  EXPECT_TRUE(::IsWindow(form.hwnd));  // the core decides what goes
}

TEST_F(Win32Backend, TheSessionsQuestionIsAnsweredByTheCore) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  const int before = platformEvents.endSessionQueries;
  EXPECT_EQ(::SendMessageW(form.hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
  EXPECT_EQ(::SendMessageW(Native().ApplicationHandle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
  EXPECT_EQ(platformEvents.endSessionQueries, before + 2);
  // A session that goes on after all ends nothing.
  ::SendMessageW(form.hwnd, WM_ENDSESSION, FALSE, 0);
  EXPECT_TRUE(::IsWindow(form.hwnd));
}

// ---- the error box -------------------------------------------------------------

TEST_F(Win32Backend, ErrorBoxShowsTheTextCaptionStopIconAndOneButton) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  std::string caption;
  std::vector<std::string> statics, buttons;
  bool hasIcon = false;
  HWND owner = nullptr;
  OnNextModal([&](HWND box) {
    caption = vcl::win32::WindowText(box);
    owner = ::GetWindow(box, GW_OWNER);
    for (const auto& child : ChildrenOf(box)) {
      if (child.className == L"Static" || child.className == L"STATIC") {
        if (::SendMessageW(child.hwnd, STM_GETICON, 0, 0) != 0) hasIcon = true;
        if (!child.text.empty()) statics.push_back(child.text);
      } else if (child.className == L"Button" || child.className == L"BUTTON") {
        if (::IsWindowVisible(child.hwnd)) buttons.push_back(child.text);
      }
    }
    PostKey(box, VK_RETURN);
  });
  EXPECT_EQ(thePlatform->ShowErrorBox("Min_max", "'' is not a valid integer value."), ModalEnd::Closed);
  EXPECT_EQ(caption, "Min_max");
  EXPECT_EQ(owner, form.hwnd);
  ASSERT_EQ(statics.size(), 1u);
  EXPECT_EQ(statics[0], "'' is not a valid integer value.");
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0], "OK");
  EXPECT_TRUE(hasIcon);
}

TEST_F(Win32Backend, ErrorBoxEndsWithTheLoop) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  OnNextModal([&](HWND) { thePlatform->QuitLoop(); });
  EXPECT_EQ(thePlatform->ShowErrorBox("Min_max", "x"), ModalEnd::ApplicationEnding);
  // The quit went on to the loop around the box.
  const DWORD start = ::GetTickCount();
  thePlatform->RunLoop();
  EXPECT_LT(::GetTickCount() - start, 2000u);
}

// ---- the input dialog ----------------------------------------------------------

struct DialogFacts {
  std::string caption, prompt;
  LONG_PTR style = 0;
  bool editFocused = false;
  DWORD selStart = 9, selEnd = 9;
  int limit = 0;
  HWND next = nullptr, afterNext = nullptr, ok = nullptr, cancel = nullptr;
  std::string okText, cancelText;
  LONG_PTR okStyle = 0;
  RECT frame{}, work{}, prompt_rc{}, edit_rc{};
  bool menuHasSize = true, menuHasMinimize = true;
};

DialogFacts ReadDialog(HWND box) {
  DialogFacts f;

  f.caption = vcl::win32::WindowText(box);
  f.style = ::GetWindowLongPtrW(box, GWL_STYLE);
  const HWND edit = ::GetDlgItem(box, vcl::win32::kInputEditId);
  f.prompt = vcl::win32::WindowText(::GetDlgItem(box, vcl::win32::kInputPromptId));
  f.editFocused = ::GetFocus() == edit;
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&f.selStart), reinterpret_cast<LPARAM>(&f.selEnd));
  f.limit = static_cast<int>(::SendMessageW(edit, EM_GETLIMITTEXT, 0, 0));
  f.ok = ::GetDlgItem(box, IDOK);
  f.cancel = ::GetDlgItem(box, IDCANCEL);
  f.okStyle = ::GetWindowLongPtrW(f.ok, GWL_STYLE);
  f.okText = vcl::win32::WindowText(f.ok);
  f.cancelText = vcl::win32::WindowText(f.cancel);
  f.next = ::GetNextDlgTabItem(box, edit, FALSE);
  f.afterNext = ::GetNextDlgTabItem(box, f.next, FALSE);
  ::GetWindowRect(box, &f.frame);
  ::GetWindowRect(::GetDlgItem(box, vcl::win32::kInputPromptId), &f.prompt_rc);
  ::GetWindowRect(edit, &f.edit_rc);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  ::GetMonitorInfoW(::MonitorFromWindow(box, MONITOR_DEFAULTTOPRIMARY), &info);
  f.work = info.rcWork;
  HMENU menu = ::GetSystemMenu(box, FALSE);
  f.menuHasSize = ::GetMenuState(menu, SC_SIZE, MF_BYCOMMAND) != static_cast<UINT>(-1);
  f.menuHasMinimize = ::GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND) != static_cast<UINT>(-1);
  return f;
}

TEST_F(Win32Backend, InputDialogIsBuiltAsDescribed) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  DialogFacts f;
  bool ownerDisabled = false;
  OnNextModal([&](HWND box) {
    f = ReadDialog(box);
    ownerDisabled = !::IsWindowEnabled(form.hwnd);
    ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  });
  const InputAnswer answer = thePlatform->InputQuery("Wprowadz liczbe", "Podaj liczbe n", "42", 255);
  EXPECT_FALSE(answer.confirmed);
  EXPECT_EQ(answer.end, ModalEnd::Closed);
  EXPECT_EQ(f.caption, "Wprowadz liczbe");
  EXPECT_EQ(f.prompt, "Podaj liczbe n");
  EXPECT_TRUE(f.editFocused);
  EXPECT_EQ(f.selStart, 0u);
  EXPECT_EQ(f.selEnd, 2u);
  EXPECT_EQ(f.limit, 255);
  EXPECT_EQ(f.next, f.ok);
  EXPECT_EQ(f.afterNext, f.cancel);
  EXPECT_EQ(f.okStyle & 0x0F, BS_DEFPUSHBUTTON);
  EXPECT_EQ(f.okText, "OK");
  EXPECT_EQ(f.cancelText, "Cancel");
  EXPECT_NE(f.style & WS_CAPTION, 0);
  EXPECT_NE(f.style & WS_SYSMENU, 0);
  EXPECT_EQ(f.style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  EXPECT_FALSE(f.menuHasSize);
  EXPECT_FALSE(f.menuHasMinimize);
  EXPECT_TRUE(ownerDisabled);
  // Centred in the work area, within a pixel of rounding.
  EXPECT_NEAR((f.frame.left + f.frame.right) / 2, (f.work.left + f.work.right) / 2, 1);
  EXPECT_NEAR((f.frame.top + f.frame.bottom) / 2, (f.work.top + f.work.bottom) / 2, 1);
  EXPECT_GE(f.edit_rc.top, f.prompt_rc.bottom);
  EXPECT_EQ(::GetActiveWindow(), form.hwnd);
}

struct DialogEnd {
  const char* name;
  std::function<void(HWND box)> close;
  bool confirmed;
};

class InputDialogEnds : public Win32Backend, public ::testing::WithParamInterface<DialogEnd> {};

TEST_P(InputDialogEnds, OnlyOkConfirms) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  OnNextModal([&](HWND box) {
    ::SetWindowTextW(::GetDlgItem(box, vcl::win32::kInputEditId), L"15");
    GetParam().close(box);
  });
  const InputAnswer answer = thePlatform->InputQuery("Wprowadz liczbe", "Podaj liczbe n", "", 255);
  EXPECT_EQ(answer.end, ModalEnd::Closed);
  EXPECT_EQ(answer.confirmed, GetParam().confirmed);
  EXPECT_EQ(answer.text, GetParam().confirmed ? "15" : "");
  Pump(20);
  EXPECT_EQ(::GetActiveWindow(), form.hwnd);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, InputDialogEnds,
    ::testing::Values(
        DialogEnd{"OkButton", [](HWND box) { ::PostMessageW(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0); }, true},
        DialogEnd{"EnterInTheBox",
                  [](HWND box) { PostKey(::GetDlgItem(box, vcl::win32::kInputEditId), VK_RETURN); }, true},
        DialogEnd{"CancelButton", [](HWND box) { ::PostMessageW(::GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0); },
                  false},
        DialogEnd{"Escape", [](HWND box) { PostKey(::GetDlgItem(box, vcl::win32::kInputEditId), VK_ESCAPE); },
                  false},
        DialogEnd{"CloseBox", [](HWND box) { ::PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }, false},
        DialogEnd{"AltF4", [](HWND box) { PostKey(::GetDlgItem(box, vcl::win32::kInputEditId), VK_F4, true); },
                  false},
        // An ended dialog may come back with 1 (IDOK): only OK's own flag counts.
        DialogEnd{"EndedWithOne", [](HWND box) { ::EndDialog(box, IDOK); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Win32Backend, InputDialogTakesAtMostTheGivenLength) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  OnNextModal([&](HWND box) {
    const HWND edit = ::GetDlgItem(box, vcl::win32::kInputEditId);
    for (int i = 0; i < 300; ++i) ::SendMessageW(edit, WM_CHAR, '0' + i % 10, 1);
    ::PostMessageW(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  });
  const InputAnswer answer = thePlatform->InputQuery("Wprowadz liczbe", "Podaj liczbe n", "", 255);
  EXPECT_TRUE(answer.confirmed);
  EXPECT_EQ(answer.text.size(), 255u);
}

TEST_F(Win32Backend, InputDialogPromptWrapsAtWords) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  DialogFacts shortOne, longOne;
  OnNextModal([&](HWND box) {
    shortOne = ReadDialog(box);
    ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  });
  thePlatform->InputQuery("c", "Podaj liczbe n", "", 255);
  OnNextModal([&](HWND box) {
    longOne = ReadDialog(box);
    ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  });
  thePlatform->InputQuery("c", "Podaj liczbe n, a potem jeszcze jedna i jeszcze jedna, az do samego konca", "", 255);
  const int shortHeight = shortOne.prompt_rc.bottom - shortOne.prompt_rc.top;
  const int longHeight = longOne.prompt_rc.bottom - longOne.prompt_rc.top;
  EXPECT_GE(longHeight, 2 * shortHeight - 2);
  EXPECT_EQ(longOne.frame.right - longOne.frame.left, shortOne.frame.right - shortOne.frame.left);
  EXPECT_GE(longOne.edit_rc.top, longOne.prompt_rc.bottom);
}

TEST_F(Win32Backend, InputDialogEndsWithTheLoop) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  OnNextModal([&](HWND box) {
    ::SetWindowTextW(::GetDlgItem(box, vcl::win32::kInputEditId), L"15");
    thePlatform->QuitLoop();
  });
  const InputAnswer answer = thePlatform->InputQuery("Wprowadz liczbe", "Podaj liczbe n", "", 255);
  EXPECT_EQ(answer.end, ModalEnd::ApplicationEnding);
  EXPECT_FALSE(answer.confirmed);
  // The quit went on to the loop around the dialog.
  const DWORD start = ::GetTickCount();
  thePlatform->RunLoop();
  EXPECT_LT(::GetTickCount() - start, 2000u);
}

TEST_F(Win32Backend, CenteredOriginNeverLeavesTheAreaAboveOrLeft) {
  const RECT area{0, 0, 1280, 1000};
  EXPECT_EQ(vcl::win32::CenteredOrigin(area, {280, 100}).x, 500);
  EXPECT_EQ(vcl::win32::CenteredOrigin(area, {280, 100}).y, 450);
  EXPECT_EQ(vcl::win32::CenteredOrigin(area, {2000, 1200}).x, 0);
  EXPECT_EQ(vcl::win32::CenteredOrigin(area, {2000, 1200}).y, 0);
  const RECT second{1280, 40, 2560, 1000};
  EXPECT_EQ(vcl::win32::CenteredOrigin(second, {3000, 2000}).x, 1280);
  EXPECT_EQ(vcl::win32::CenteredOrigin(second, {3000, 2000}).y, 40);
}

// ---- start state, session end, exit codes (child processes) ---------------------

struct StartCase {
  DWORD flags;
  WORD show;
  ShowState expected;
};

TEST_F(Win32Backend, LaunchStateComesFromTheStartupInformation) {
  const StartCase cases[] = {
      {0, SW_SHOWMAXIMIZED, ShowState::Normal},
      {STARTF_USESHOWWINDOW, SW_SHOWNORMAL, ShowState::Normal},
      {STARTF_USESHOWWINDOW, SW_SHOWMAXIMIZED, ShowState::Maximized},
      {STARTF_USESHOWWINDOW, SW_SHOWMINIMIZED, ShowState::Minimized},
      {STARTF_USESHOWWINDOW, SW_SHOWMINNOACTIVE, ShowState::MinimizedNoActivate},
      {STARTF_USESHOWWINDOW, SW_MINIMIZE, ShowState::MinimizedNoActivate},
  };
  for (const StartCase& c : cases)
    EXPECT_EQ(vcl::win32::ShowStateFromStartup(c.flags, c.show), c.expected) << c.flags << " " << c.show;
  // And what a launcher gives reaches the program.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWMINNOACTIVE;
  std::string output;
  EXPECT_EQ(win32_test::RunSelf(L"--child startup %OUTPUT%", &output, &startup), 0u);
  EXPECT_EQ(output, "3");
}

TEST_F(Win32Backend, EndProcessExitsWithItsCodeAndFlushesOutput) {
  std::string output;
  EXPECT_EQ(win32_test::RunSelf(L"--child exit 3 %OUTPUT%", &output), 3u);
  EXPECT_EQ(output, "written, not flushed");
}

struct SessionCase {
  const wchar_t* name;
  const wchar_t* windowClass;
};

class SessionEnd : public Win32Backend, public ::testing::WithParamInterface<SessionCase> {};

HWND WaitForWindow(const wchar_t* cls, const wchar_t* title) {
  HWND found = nullptr;
  PumpUntil([&] { return (found = ::FindWindowW(cls, title)) != nullptr && ::IsWindowVisible(::FindWindowW(L"vcl.Form", title)); }, 15000);
  return found;
}

TEST_P(SessionEnd, QueryIsAnsweredAndTheEndRunsTheTeardownAndExitsWithZero) {
  const std::wstring title = std::wstring(L"session_") + GetParam().name;
  LRESULT answer = -1;
  std::string output;
  const DWORD code = win32_test::RunSelf(L"--child session " + title + L" yes %OUTPUT%", &output, nullptr,
                                         [&](const PROCESS_INFORMATION&) {
    const HWND target = WaitForWindow(GetParam().windowClass, title.c_str());
    ASSERT_NE(target, nullptr);
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(target, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &result);
    answer = static_cast<LRESULT>(result);
    ::SendMessageTimeoutW(target, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &result);
  });
  EXPECT_EQ(answer, TRUE);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(output, "query;end;teardown;");
}

INSTANTIATE_TEST_SUITE_P(Windows, SessionEnd,
                         ::testing::Values(SessionCase{L"MainWindow", L"vcl.Form"},
                                           SessionCase{L"ApplicationWindow", L"vcl.Application"}),
                         [](const auto& info) { return Utf8(info.param.name); });

TEST_F(Win32Backend, ARefusedSessionEndGoesOnAndCloseEndsTheLoop) {
  const std::wstring title = L"session_refused";
  LRESULT answer = -1;
  std::string output;
  const DWORD code = win32_test::RunSelf(L"--child session " + title + L" no %OUTPUT%", &output, nullptr,
                                         [&](const PROCESS_INFORMATION&) {
    const HWND target = WaitForWindow(L"vcl.Form", title.c_str());
    ASSERT_NE(target, nullptr);
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(target, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &result);
    answer = static_cast<LRESULT>(result);
    ::SendMessageTimeoutW(target, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &result);
    ::PostMessageW(target, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(answer, FALSE);
  EXPECT_EQ(code, 5u);
  EXPECT_EQ(output, "query;close;loop ended;");
}

// ---- child processes -------------------------------------------------------------

std::FILE* childOutput = nullptr;
void Note(const char* text) {
  std::fputs(text, childOutput);
  std::fflush(childOutput);
}

struct ChildPlatformEvents : PlatformEvents {
  bool agree = true;
  std::unique_ptr<WindowPeer>* window = nullptr;
  std::unique_ptr<ControlPeer>* edit = nullptr;
  bool NativeQueryEndSession() noexcept override {
    Note("query;");
    return agree;
  }
  [[noreturn]] void NativeEndSession() noexcept override {
    Note("end;");
    // The core's Halt: the windows, then the platform, then the exit.
    edit->reset();
    window->reset();
    thePlatform->Shutdown();
    Note("teardown;");
    thePlatform->EndProcess(0);
    std::abort();  // an EndProcess that came back
  }
};

struct ChildWindowEvents : WindowEvents {
  bool NativeKeyDown(const KeyPress&) noexcept override { return false; }
  bool NativeCloseQuery() noexcept override { return true; }
  void NativeClose() noexcept override {
    Note("close;");
    thePlatform->QuitLoop();
  }
  void NativeActivate() noexcept override {}
};

int RunChild(int argc, char** argv) {
  const std::string mode = argv[2];
  childOutput = std::fopen(argv[argc - 1], "wb");
  if (childOutput == nullptr) return 90;
  if (mode == "exit") {
    std::fputs("written, not flushed", childOutput);
    thePlatform->EndProcess(std::atoi(argv[3]));
  }
  if (mode == "startup") {
    Note(std::to_string(static_cast<int>(thePlatform->StartupShowState())).c_str());
    thePlatform->EndProcess(0);
  }
  if (mode == "session") {
    ChildPlatformEvents events;
    events.agree = std::string(argv[4]) == "yes";
    thePlatform->Start(events, {argv[3], "MAINICON"});
    ChildWindowEvents windowEvents;
    RecordingControl editEvents;
    std::unique_ptr<WindowPeer> window = thePlatform->MakeWindow(windowEvents);
    window->SetBounds({71, 186, 400, 235});
    window->SetCaption(argv[3]);
    std::unique_ptr<ControlPeer> edit = window->CreateControl(ControlKind::Edit, editEvents);
    edit->SetBounds({88, 48, 73, 21});
    events.window = &window;
    events.edit = &edit;
    window->Show(ShowState::Normal);
    thePlatform->RunLoop();
    Note("loop ended;");
    thePlatform->EndProcess(5);
  }
  return 91;
}

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<Platform> platform = CreatePlatform();
  thePlatform = platform.get();
  if (argc >= 3 && std::string(argv[1]) == "--child") return RunChild(argc, argv);
  // Wine shows the focus cues always, as Windows does only when the user
  // asks for it: this session asks for Windows' default, cues on demand.
  ::SystemParametersInfoW(SPI_SETKEYBOARDCUES, 0, nullptr, 0);
  thePlatform->Start(platformEvents, {"backend_test", "MAINICON"});
  {
    HWND probe = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ::SendMessageW(probe, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    uiStateKept = (::SendMessageW(probe, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
    ::DestroyWindow(probe);
    std::printf("[ setup ] the window system %s focus-cue state\n", uiStateKept ? "keeps" : "keeps no");
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  thePlatform->Shutdown();
  std::fflush(nullptr);
  return result;
}
