// The Windows backend on its own, driven through the seam the way the core
// drives it, with recording stand-ins for the core's up-calls. Under Wine on
// a private X server; the session's end and the exit codes in child
// processes of this same program.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <concepts>
#include <cstdio>
#include <cwchar>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/error_box_content.h"
#include "tests/support/recording_events.h"
#include "tests/support/small_form.h"
#include "vcl/driver/platform.h"
#include "vcl/win32/accessibility.h"
#include "vcl/win32/controls.h"
#include "vcl/win32/dpi.h"
#include "vcl/win32/fonts.h"
#include "vcl/win32/platform.h"
#include "vcl/win32/text.h"
#include "vcl/win32/window.h"
#include "win32_support.h"

using namespace vcl::driver;
using vcl::win32::Utf8;
using vcl::win32::Wide;
using win32_test::AccessibleNameOf;
using win32_test::ChildrenOf;
using win32_test::OnNextModal;
using win32_test::PostKey;
using win32_test::Pump;
using win32_test::PumpIdle;
using win32_test::PumpUntil;
using win32_test::RestoreProgramUntil;

namespace {

using seam_test::RecordingControl;
using seam_test::RecordingPlatform;
using seam_test::RecordingWindow;

// A case of a table, as a failure names it.
template <class Case>
  requires std::convertible_to<decltype(Case::name), const char*>
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

Platform* thePlatform = nullptr;
// Whether the window system keeps a window's focus-cue state at all.
bool uiStateKept = false;
RecordingPlatform platformEvents;

vcl::win32::Win32Platform& Native() { return *static_cast<vcl::win32::Win32Platform*>(thePlatform); }

HWND HandleOf(const std::unique_ptr<ControlPeer>& peer) {
  return static_cast<vcl::win32::NativeControl*>(peer.get())->Window();
}

vcl::TFont SerifFont(int height) {
  vcl::TFont font;
  font.Name = "Times New Roman";
  font.Family = vcl::TFontFamily::Serif;
  font.Height = height;
  return font;
}

// A window like the program's, its label in a serif face, and its handle.
struct SmallForm : seam_test::SmallFormBase {
  HWND hwnd = nullptr;

  static Look SerifLabel() {
    Look look;
    look.labelFont = SerifFont(16);
    return look;
  }

  SmallForm() : SmallFormBase(*thePlatform, {}, SerifLabel()), hwnd(vcl::win32::NativeHandle(*window)) {}
  ~SmallForm() {
    Destroy();
    PumpIdle();
  }

  bool ShowAndActivate() {
    window->Show(ShowState::Normal);
    return PumpUntil([&] { return ::GetActiveWindow() == hwnd && events.activations > 0; });
  }
};

// A dialog like the input dialog, built through the seam as the core builds
// it: a wrapping prompt, an edit box of at most 255 characters, "OK" the
// default button and "Cancel". Its buttons and Enter end its modal loop, as
// the core's default and cancel buttons do; Escape too.
struct DialogEvents : RecordingWindow {
  std::function<void()> onClose;
  void NativeClose() noexcept override {
    RecordingWindow::NativeClose();
    if (onClose) onClose();
  }
};

// The error box as the core shows it: the window under it blocked, the
// box over it, the activation given back afterwards.
ModalEnd ShowErrorBoxOver(SmallForm& form, const std::string& caption, const std::string& message) {
  form.window->SetUnderErrorBox(true);
  const ModalEnd end = thePlatform->ShowErrorBox(test_support::ErrorBox(caption, message, form.window.get()));
  form.window->SetUnderErrorBox(false);
  form.window->Activate();
  return end;
}

struct SmallDialog {
  DialogEvents events;
  RecordingControl promptEvents, editEvents, okEvents, cancelEvents;
  std::unique_ptr<WindowPeer> window;
  std::unique_ptr<ControlPeer> prompt, edit, ok, cancel;
  HWND hwnd = nullptr;
  int loopsEnded = 0;
  std::string lastButton;

  explicit SmallDialog(WindowPeer* owner, const char* promptText = "Podaj liczbe n") {
    window = thePlatform->MakeWindow(events, {WindowStyle::Dialog, owner});
    const Margins frame = window->FrameMargins();
    const Rect area = thePlatform->WorkArea(owner);
    const int width = 270 + frame.Left + frame.Right, height = 102 + frame.Top + frame.Bottom;
    window->SetBounds({area.Left + (area.Width - width) / 2, area.Top + (area.Height - height) / 2, width, height});
    window->SetCaption("Wprowadz liczbe");
    window->SetColor(vcl::clBtnFace);
    auto make = [&](ControlKind kind, RecordingControl& ev, Rect bounds, const char* text) {
      auto peer = window->CreateControl(kind, ev);
      if (kind == ControlKind::Edit) peer->SetMaxLength(255);
      peer->SetBounds(bounds);
      peer->SetFont(vcl::TFont{});
      peer->SetColor(kind == ControlKind::Edit ? vcl::clWindow : vcl::clBtnFace);
      peer->SetText(text);
      if (kind == ControlKind::Label) peer->SetWordWrap(true);
      if (kind == ControlKind::Button) peer->SetDefault(&ev == &okEvents);
      return peer;
    };
    prompt = make(ControlKind::Label, promptEvents, {12, 13, 246, 13}, promptText);
    edit = make(ControlKind::Edit, editEvents, {12, 33, 246, 20}, "");
    edit->SetLabelledBy(prompt->Id());
    ok = make(ControlKind::Button, okEvents, {84, 66, 75, 23}, "OK");
    cancel = make(ControlKind::Button, cancelEvents, {163, 66, 75, 23}, "Cancel");
    window->SetContentExtent({258, 89});
    events.onClose = [this] { End("Close"); };
    okEvents.onClick = [this] { End("OK"); };
    cancelEvents.onClick = [this] { End("Cancel"); };
    events.onKey = [this](const KeyPress& key) {
      if (key.key == Key::Enter) End("Enter");
      if (key.key == Key::Escape) End("Escape");
      return key.key == Key::Enter || key.key == Key::Escape;
    };
    hwnd = vcl::win32::NativeHandle(*window);
  }
  ~SmallDialog() {
    prompt.reset();
    edit.reset();
    ok.reset();
    cancel.reset();
    window.reset();
    PumpIdle();
  }

  void End(const char* how) {
    lastButton = how;
    ++loopsEnded;
    thePlatform->EndModalLoop();
  }

  // Shown modally over `form` as the core shows a modal window: the form
  // takes no input, the edit box gets the first focus before the dialog
  // shows, the loop runs until the dialog ends, and then the form has its
  // input, the activation and its focus back. Returns how the loop ended.
  ModalEnd RunOver(SmallForm& form) {
    form.window->SetModalOver(window.get());
    edit->GiveFocus(FocusReason::Other);
    edit->SelectAll();
    window->Show(ShowState::Normal);
    const ModalEnd end = thePlatform->RunModalLoop();
    form.window->SetModalOver(nullptr);
    window->Hide();
    form.window->Activate();
    return end;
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
  void SetUp() override {
    // A test that failed with the program minimized leaves it so; the
    // next one starts from a program on the screen all the same.
    const HWND application = thePlatform != nullptr ? Native().ApplicationHandleForTests() : nullptr;
    if (application != nullptr && ::IsIconic(application)) RestoreProgramUntil(application, [] { return true; });
  }
  void TearDown() override {
    EXPECT_FALSE(win32_test::ModalMissed()) << "a modal box was left open";
    win32_test::ForgetNextModal();
    PumpIdle();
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

// Texts are measured away from the screen; a label sized by such a measure
// must be just as wide as the text it draws in its own window, or it cuts
// its last letters off (or leaves room to spare) at some size or density.
TEST_F(Win32Backend, TextMeasuresAsTheLabelShowingItDrawsIt) {
  vcl::TFont sans;
  sans.Height = 11;
  vcl::TFont fixed;
  fixed.Name = "Courier New";
  fixed.Family = vcl::TFontFamily::Fixed;
  fixed.Height = 13;
  const vcl::TFont fonts[] = {SerifFont(16), SerifFont(19), sans, fixed};
  const char* texts[] = {"Wyznaczanie minimum, maksimum oraz sredniej n", "Srednia", "ilijIL1 WWWmmm"};
  for (const UINT dpi : {96u, 120u, 144u, 192u}) {
    for (const vcl::TFont& font : fonts) {
      for (const char* text : texts) {
        const std::wstring wide = Wide(text);
        HWND label = ::CreateWindowExW(0, L"STATIC", wide.c_str(), WS_POPUP | SS_LEFTNOWORDWRAP, 0, 0, 10, 10,
                                       nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(label, nullptr);
        HDC dc = ::GetDC(label);
        const HGDIOBJ old = ::SelectObject(dc, vcl::win32::SharedFont(font, dpi));
        SIZE drawn{};
        ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &drawn);
        TEXTMETRICW tm{};
        ::GetTextMetricsW(dc, &tm);
        ::SelectObject(dc, old);
        ::ReleaseDC(label, dc);
        ::DestroyWindow(label);
        const Size measured = vcl::win32::MeasureText(font, text, dpi);
        EXPECT_EQ(measured.Width, vcl::win32::Unscale(drawn.cx, dpi)) << font.Name << " " << font.Height << " at "
                                                                      << dpi << ": " << text;
        EXPECT_EQ(measured.Height, vcl::win32::Unscale(tm.tmHeight, dpi)) << font.Name << " at " << dpi;
      }
    }
  }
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

// Runs before the tests that read names, so no client has asked yet.
TEST_F(Win32Backend, NamesWaitForTheFirstClientAndAreAllGivenWhenOneAsks) {
  if (vcl::win32::ClientHasAskedForTests()) GTEST_SKIP() << "a client has asked already in this process";
  SmallForm form;
  form.edit1->SetAccessibleName("Minimum");
  form.edit2->SetLabelledBy(form.label->Id());
  EXPECT_TRUE(vcl::win32::NameWaitsForClientForTests(HandleOf(form.edit1)));
  EXPECT_TRUE(vcl::win32::NameWaitsForClientForTests(HandleOf(form.edit2)));
  // A client asks the window itself first: the controls' names go too.
  ::SendMessageW(form.hwnd, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
  EXPECT_TRUE(vcl::win32::ClientHasAskedForTests());
  EXPECT_FALSE(vcl::win32::NameWaitsForClientForTests(HandleOf(form.edit1)));
  EXPECT_FALSE(vcl::win32::NameWaitsForClientForTests(HandleOf(form.edit2)));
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
  ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\StringFileInfo\\041504B0\\ProductName",
                               reinterpret_cast<void**>(&product), &length));
  EXPECT_EQ(Utf8(product), "min_max");
  // Explorer's Details show who made the program and its copyright.
  wchar_t* company = nullptr;
  wchar_t* copyright = nullptr;
  ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\StringFileInfo\\041504B0\\CompanyName",
                               reinterpret_cast<void**>(&company), &length));
  ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\StringFileInfo\\041504B0\\LegalCopyright",
                               reinterpret_cast<void**>(&copyright), &length));
  EXPECT_FALSE(Utf8(company).empty());
  EXPECT_NE(Utf8(copyright).find(Utf8(company)), std::string::npos) << Utf8(copyright);
  VS_FIXEDFILEINFO* fixed = nullptr;
  ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(HIWORD(fixed->dwProductVersionMS), 1u);
}

// The colour pixels of an icon, row by row.
std::vector<DWORD> IconPixels(HICON icon) {
  std::vector<DWORD> pixels;
  ICONINFO info{};
  if (icon == nullptr || !::GetIconInfo(icon, &info)) return pixels;
  BITMAP colour{};
  if (info.hbmColor != nullptr && ::GetObjectW(info.hbmColor, sizeof colour, &colour) != 0) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = colour.bmWidth;
    format.bmiHeader.biHeight = -colour.bmHeight;  // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    pixels.resize(static_cast<size_t>(colour.bmWidth) * colour.bmHeight);
    HDC screen = ::GetDC(nullptr);
    ::GetDIBits(screen, info.hbmColor, 0, colour.bmHeight, pixels.data(), &format, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
  }
  if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
  return pixels;
}

// The pixels of this program's MAINICON image drawn for exactly this size;
// empty when the icon has none.
std::vector<DWORD> ProgramIconImagePixels(int size) {
  HMODULE self = ::GetModuleHandleW(nullptr);
  auto bytesOf = [&](HRSRC found) {
    return found != nullptr ? static_cast<BYTE*>(::LockResource(::LoadResource(self, found))) : nullptr;
  };
  const BYTE* directory = bytesOf(::FindResourceW(self, L"MAINICON", RT_GROUP_ICON));
  if (directory == nullptr) return {};
  const WORD count = *reinterpret_cast<const WORD*>(directory + 4);
  for (WORD i = 0; i < count; ++i) {
    const BYTE* entry = directory + 6 + 14 * i;  // width, height, ..., the image's number last
    if ((entry[0] == 0 ? 256 : entry[0]) != size) continue;
    HRSRC image = ::FindResourceW(self, MAKEINTRESOURCEW(*reinterpret_cast<const WORD*>(entry + 12)), RT_ICON);
    HICON icon = ::CreateIconFromResourceEx(bytesOf(image), ::SizeofResource(self, image), TRUE, 0x00030000, size,
                                            size, LR_DEFAULTCOLOR);
    std::vector<DWORD> pixels = IconPixels(icon);
    if (icon != nullptr) ::DestroyIcon(icon);
    return pixels;
  }
  return {};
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
struct Creation {
  std::wstring caption;
  RECT rect;
};
std::vector<Creation>* creations = nullptr;

LRESULT CALLBACK NoteCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && creations != nullptr) {
    const CREATESTRUCTW* cs = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
    wchar_t cls[64] = {};
    if (!IS_INTRESOURCE(cs->lpszClass)) wcsncpy(cls, cs->lpszClass, 63);
    if (std::wstring(cls) == L"vcl.Form")
      creations->push_back({cs->lpszName != nullptr ? cs->lpszName : L"", {cs->x, cs->y, cs->cx, cs->cy}});
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(Win32Backend, WindowAndControlsAreMadeWithWhatWasGivenBeforeThem) {
  std::vector<Creation> made;
  creations = &made;
  HHOOK hook = ::SetWindowsHookExW(WH_CBT, NoteCreation, nullptr, ::GetCurrentThreadId());
  RecordingWindow events;
  RecordingControl editEvents;
  auto window = thePlatform->MakeWindow(events, {});
  // What the core asks before it places a window makes no window yet.
  const Margins frame = window->FrameMargins();
  const Rect area = thePlatform->WorkArea(window.get());
  EXPECT_GT(frame.Top, 0);
  EXPECT_GT(area.Width, 0);
  window->SetBounds({71, 186, 400, 235});
  window->SetCaption("Form1");
  EXPECT_EQ(window->Bounds(), (Rect{71, 186, 400, 235}));
  auto edit = window->CreateControl(ControlKind::Edit, editEvents);
  edit->SetBounds({88, 48, 73, 21});
  window->Show(ShowState::Normal);
  const HWND hwnd = vcl::win32::NativeHandle(*window);
  ASSERT_NE(hwnd, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(hwnd) != FALSE; }));
  EXPECT_EQ(vcl::win32::WindowText(hwnd), "Form1");
  EXPECT_EQ(window->Bounds(), (Rect{71, 186, 400, 235}));
  const HWND box = ::FindWindowExW(hwnd, nullptr, L"Edit", nullptr);
  ASSERT_NE(box, nullptr) << "the control was not made when its window was shown";
  EXPECT_EQ(ClientPosition(box).x, 88);
  EXPECT_EQ(ClientPosition(box).y, 48);
  EXPECT_EQ(WindowRect(box).right - WindowRect(box).left, 73);
  ::UnhookWindowsHookEx(hook);
  creations = nullptr;
  // One window, made with its place and caption.
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].caption, L"Form1");
  EXPECT_EQ(made[0].rect.left, 71);
  EXPECT_EQ(made[0].rect.top, 186);
  EXPECT_EQ(made[0].rect.right, 400);
  EXPECT_EQ(made[0].rect.bottom, 235);
  edit.reset();
  window.reset();
  PumpIdle();
}

TEST_F(Win32Backend, TaskBarButtonIsTheApplicationWindowsOwningTheWindow) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  const HWND application = Native().ApplicationHandleForTests();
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
  // Each at the system's size for it, the icon's image drawn for that size
  // (not the large one shrunk, which blurs its thin lines).
  for (const auto& [metric, which] : {std::pair{SM_CXICON, GCLP_HICON}, std::pair{SM_CXSMICON, GCLP_HICONSM}}) {
    const int size = ::GetSystemMetrics(metric);
    const auto drawn = ProgramIconImagePixels(size);
    if (drawn.empty()) {
      ADD_FAILURE() << "no image of " << size << " pixels in MAINICON";
      continue;
    }
    EXPECT_EQ(IconPixels(reinterpret_cast<HICON>(::GetClassLongPtrW(application, which))), drawn) << size;
  }
}

TEST_F(Win32Backend, MinimizingTheWindowMinimizesTheProgram) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  const HWND application = Native().ApplicationHandleForTests();
  ::SendMessageW(form.hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  PumpUntil([&] { return ::IsIconic(application) && !::IsWindowVisible(form.hwnd); });
  EXPECT_TRUE(::IsIconic(application));
  EXPECT_FALSE(::IsWindowVisible(form.hwnd));  // gone with its owner
  EXPECT_TRUE(form.window->Visible());
  EXPECT_EQ(form.window->Bounds(), (Rect{71, 186, 400, 235}));
  EXPECT_TRUE(RestoreProgramUntil(application, [&] {
    return ::IsWindowVisible(form.hwnd) && ::GetActiveWindow() == form.hwnd;
  }));
  EXPECT_FALSE(::IsIconic(application));
  EXPECT_TRUE(::IsWindowVisible(form.hwnd));
  EXPECT_EQ(::GetActiveWindow(), form.hwnd);
}

// Minimized by its task-bar button's menu, the program's window comes
// back with it however the program is restored.
TEST_F(Win32Backend, MinimizedFromTheTaskBarTheWindowComesBackWithTheProgram) {
  for (const bool bySystemCommand : {false, true}) {
    SCOPED_TRACE(bySystemCommand ? "restored by SC_RESTORE" : "restored by ShowWindow");
    SmallForm form;
    ASSERT_TRUE(form.ShowAndActivate());
    const HWND application = Native().ApplicationHandleForTests();
    ::SendMessageW(application, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(PumpUntil([&] { return ::IsIconic(application) && !::IsWindowVisible(form.hwnd); }));
    EXPECT_TRUE(RestoreProgramUntil(
        application, [&] { return ::IsWindowVisible(form.hwnd) && ::GetActiveWindow() == form.hwnd; },
        [&] {
          if (bySystemCommand) {
            ::SendMessageW(application, WM_SYSCOMMAND, SC_RESTORE, 0);
          } else {
            ::ShowWindow(application, SW_RESTORE);
          }
        }));
  }
}

TEST_F(Win32Backend, StartedMinimizedWithoutActivationAndMaximized) {
  {
    SmallForm form;
    const HWND before = ::GetActiveWindow();
    form.window->Show(ShowState::MinimizedNoActivate);
    PumpUntil([&] { return ::IsIconic(Native().ApplicationHandleForTests()) && !::IsWindowVisible(form.hwnd); });
    PumpIdle();
    EXPECT_TRUE(::IsIconic(Native().ApplicationHandleForTests()));
    EXPECT_FALSE(::IsWindowVisible(form.hwnd));
    EXPECT_TRUE(form.window->Visible());
    EXPECT_EQ(form.events.activations, 0);
    EXPECT_EQ(::GetActiveWindow(), before);
    EXPECT_EQ(form.window->Bounds(), (Rect{71, 186, 400, 235}));
    EXPECT_TRUE(RestoreProgramUntil(Native().ApplicationHandleForTests(), [&] {
      return form.events.activations > 0 && ::IsWindowVisible(form.hwnd);
    }));
  }
  {
    SmallForm form;
    form.window->Show(ShowState::Maximized);
    EXPECT_TRUE(PumpUntil([&] { return ::IsZoomed(form.hwnd) != FALSE; }));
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
  PumpUntil([&] { return barsShown() == std::make_pair(true, true); });
  EXPECT_EQ(barsShown(), std::make_pair(true, true));
  ::SendMessageW(form.hwnd, WM_HSCROLL, SB_BOTTOM, 0);
  ::SendMessageW(form.hwnd, WM_VSCROLL, SB_BOTTOM, 0);
  PumpIdle();
  RECT client{};
  ::GetClientRect(form.hwnd, &client);
  // Scrolled to the end, the far edge of the controls meets the client's.
  const RECT buttonRect = WindowRect(button);
  POINT farCorner{buttonRect.right, buttonRect.bottom};
  ::ScreenToClient(form.hwnd, &farCorner);
  EXPECT_EQ(farCorner.x, client.right);
  EXPECT_LT(ClientPosition(button).x, 176);

  form.window->SetBounds({71, 186, 400, 235});
  PumpUntil([&] { return barsShown() == std::make_pair(false, false); });
  EXPECT_EQ(barsShown(), std::make_pair(false, false));
  EXPECT_EQ(ClientPosition(button).x, 176);
  EXPECT_EQ(ClientPosition(button).y, 64);
}
// ---- keys and focus ------------------------------------------------------------

// What reaches a control's own class procedure, below the platform layer's:
// each control window is subclassed by this as it is made (the layer's
// subclass goes on top of it), so the characters the layer holds back are
// seen to be held back.
class ClassProcedureWatch {
 public:
  ClassProcedureWatch() {
    current_ = this;
    hook_ = ::SetWindowsHookExW(WH_CBT, &ClassProcedureWatch::Cbt, nullptr, ::GetCurrentThreadId());
  }
  ~ClassProcedureWatch() {
    ::UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  ClassProcedureWatch(const ClassProcedureWatch&) = delete;
  ClassProcedureWatch& operator=(const ClassProcedureWatch&) = delete;

  // The characters (WM_CHAR) `control`'s class procedure was given, in order.
  std::wstring CharactersOf(HWND control) const {
    const auto it = characters_.find(control);
    return it != characters_.end() ? it->second : std::wstring{};
  }

 private:
  static LRESULT CALLBACK Cbt(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && current_ != nullptr) {
      const auto hwnd = reinterpret_cast<HWND>(wParam);
      const auto previous = reinterpret_cast<WNDPROC>(
          ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ClassProcedureWatch::Below)));
      current_->procedures_[hwnd] = previous;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static LRESULT CALLBACK Below(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ClassProcedureWatch* self = current_;
    if (self == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_CHAR) self->characters_[hwnd].push_back(static_cast<wchar_t>(wParam));
    return ::CallWindowProcW(self->procedures_[hwnd], hwnd, message, wParam, lParam);
  }

  static inline ClassProcedureWatch* current_ = nullptr;
  HHOOK hook_ = nullptr;
  std::map<HWND, WNDPROC> procedures_;
  std::map<HWND, std::wstring> characters_;
};

TEST_F(Win32Backend, KeysTheCoreReadsGoToItFirstAndTheRestToTheControl) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  const HWND edit = HandleOf(form.edit1);
  form.edit1->GiveFocus(FocusReason::Other);
  form.edit1->SetText("xy");
  // Delete and Space are no keys of the core's: the box deletes the "x"
  // in front of its caret and takes the blank. Tab the core consumes.
  win32_test::TypeAhead({{VK_DELETE}, {VK_SPACE}, {VK_TAB}});
  PumpIdle();
  EXPECT_EQ(::GetFocus(), edit);
  EXPECT_EQ(form.edit1->Text(), " y");
  ASSERT_EQ(form.events.keys.size(), 1u);
  EXPECT_EQ(form.events.keys[0].key, Key::Tab);
  EXPECT_FALSE(form.events.keys[0].shift);
}

struct KeyCase {
  const char* name;
  UINT vk;
  Key key;
  bool consumed;
};

class EditBoxKeys : public Win32Backend, public ::testing::WithParamInterface<KeyCase> {};

// A one-line box beeps at the character of Enter, Escape and Tab: whether
// the core consumed the key or not, the character never reaches the box.
TEST_P(EditBoxKeys, GoToTheCoreAndLeaveTheBoxNoCharacterToBeepAt) {
  ClassProcedureWatch below;
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  const HWND edit = HandleOf(form.edit1);
  form.edit1->SetText("12");
  form.edit1->GiveFocus(FocusReason::Other);
  form.events.onKey = [&](const KeyPress&) { return GetParam().consumed; };
  // A character typed after it goes in, as typed.
  win32_test::TypeAhead({{GetParam().vk}, {'3'}});
  PumpIdle();
  ASSERT_EQ(::GetFocus(), edit);
  ASSERT_EQ(form.events.keys.size(), 1u);
  EXPECT_EQ(form.events.keys[0].key, GetParam().key);
  EXPECT_EQ(below.CharactersOf(edit), L"3");
  EXPECT_EQ(form.edit1->Text(), "312");
  EXPECT_EQ(form.button1Events.clicks + form.button2Events.clicks, 0);
  EXPECT_EQ(form.events.closeQueries, 0);
  EXPECT_TRUE(form.edit1->Focused());
}

INSTANTIATE_TEST_SUITE_P(Keys, EditBoxKeys,
                         ::testing::Values(KeyCase{"Enter", VK_RETURN, Key::Enter, false},
                                           KeyCase{"EnterConsumed", VK_RETURN, Key::Enter, true},
                                           KeyCase{"Escape", VK_ESCAPE, Key::Escape, false},
                                           KeyCase{"EscapeConsumed", VK_ESCAPE, Key::Escape, true},
                                           KeyCase{"TabConsumed", VK_TAB, Key::Tab, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Win32Backend, SpaceOnAButtonIsItsOwnClickAndEnterGoesToTheCore) {
  ClassProcedureWatch below;
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  const HWND button = HandleOf(form.button1);
  form.button1->GiveFocus(FocusReason::Keyboard);
  PostKey(button, VK_SPACE);
  PumpIdle();
  EXPECT_EQ(form.button1Events.clicks, 1);
  EXPECT_TRUE(form.events.keys.empty()) << "Space is no key of the core's";
  form.events.onKey = [](const KeyPress& key) { return key.key == Key::Enter; };
  PostKey(button, VK_RETURN);
  PumpIdle();
  EXPECT_EQ(form.button1Events.clicks, 1);
  ASSERT_EQ(form.events.keys.size(), 1u);
  EXPECT_EQ(form.events.keys.back().key, Key::Enter);
  // The consumed Enter left the button no character.
  EXPECT_EQ(below.CharactersOf(button), L" ");
  // No button of the window is the default one unless the core says so.
  EXPECT_EQ(::GetWindowLongPtrW(button, GWL_STYLE) & BS_DEFPUSHBUTTON, 0);
}

TEST_F(Win32Backend, TheKeypadsEnterIsEnterAndAltIsReported) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  const HWND edit = HandleOf(form.edit1);
  form.edit1->GiveFocus(FocusReason::Other);
  // The keypad's Enter: the same key code with the extended flag.
  ::PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1 | (0x1C << 16) | (1 << 24));
  PostKey(edit, VK_LEFT, true);
  PumpIdle();
  ASSERT_EQ(form.events.keys.size(), 2u);
  EXPECT_EQ(form.events.keys[0].key, Key::Enter);
  EXPECT_EQ(form.events.keys[1].key, Key::Left);
  EXPECT_TRUE(form.events.keys[1].alt);
}

// Windows' rule: no focus cues until the keyboard moves the focus. Wine
// keeps no such state (it always draws the cues); what the program told the
// window is checked everywhere, and what the window keeps where it keeps it.
void ExpectCuesHidden(HWND top, const char* when) {
  EXPECT_EQ(win32_test::FocusCuesOf(top), win32_test::Cues::Hidden)
      << when << "; told: " << ::testing::PrintToString(win32_test::FocusCueChangesOf(top));
  if (uiStateKept) {
    EXPECT_NE(::SendMessageW(top, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS, 0) << when;
  }
}

TEST_F(Win32Backend, FocusComesBackAfterTheErrorBox) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  form.edit2->GiveFocus(FocusReason::Other);
  bool ownerDisabled = false;
  OnNextModal([&](HWND box) {
    ownerDisabled = !::IsWindowEnabled(form.hwnd);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(ShowErrorBoxOver(form, "backend_test", "Something went wrong."), ModalEnd::Closed);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(::IsWindowEnabled(form.hwnd));
  EXPECT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == form.hwnd && form.edit2->Focused(); }));
}

// Start, click "Oblicz" on the empty list, click the error box's OK; then
// "Wprowadz dane" and the dialog's Cancel: all with the mouse. The clicked
// button has the focus again each time, and no focus cue shows.
TEST_F(Win32Backend, AfterMouseOnlyUseOfEachModalBoxNoFocusCueShows) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  ExpectCuesHidden(form.hwnd, "at the start");
  form.button2Events.onClick = [&] {
    OnNextModal([](HWND box) { win32_test::PostClick(win32_test::ChildOf(box, "Button", "OK")); });
    ShowErrorBoxOver(form, "backend_test", "Nie wprowadzono zadnej liczby.");
  };
  win32_test::PostClick(HandleOf(form.button2));
  ASSERT_TRUE(PumpUntil([&] { return form.button2Events.clicks == 1 && ::GetActiveWindow() == form.hwnd; }));
  EXPECT_TRUE(PumpUntil([&] { return form.button2->Focused(); }));
  ExpectCuesHidden(form.hwnd, "after the error box closed by the mouse");

  std::string ended;
  form.button1Events.onClick = [&] {
    SmallDialog dialog(form.window.get());
    OnNextModal([&](HWND) { win32_test::PostClick(HandleOf(dialog.cancel)); });
    dialog.RunOver(form);
    ended = dialog.lastButton;
  };
  win32_test::PostClick(HandleOf(form.button1));
  ASSERT_TRUE(PumpUntil([&] { return form.button1Events.clicks == 1 && ::GetActiveWindow() == form.hwnd; }));
  EXPECT_EQ(ended, "Cancel");
  EXPECT_TRUE(PumpUntil([&] { return form.button1->Focused(); }));
  ExpectCuesHidden(form.hwnd, "after the dialog closed by the mouse");
  EXPECT_EQ(win32_test::FocusCueChangesOf(form.hwnd), std::vector<std::string>{"set"});
}

TEST_F(Win32Backend, SelectAllAndTheBoxesLookAndLength) {
  SmallForm form;
  const HWND edit = HandleOf(form.edit1);
  // No limit unless the core sets one.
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
  const LONG_PTR labelStyle = ::GetWindowLongPtrW(HandleOf(form.label), GWL_STYLE);
  EXPECT_NE(labelStyle & SS_NOPREFIX, 0);
  EXPECT_EQ(labelStyle & SS_TYPEMASK, SS_LEFTNOWORDWRAP) << "a label is one line unless told to wrap";
}

TEST_F(Win32Backend, AMaximumLengthHoldsForWhatIsTypedNotForWhatIsSet) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  const HWND edit = HandleOf(form.edit1);
  form.edit1->SetMaxLength(255);
  EXPECT_EQ(::SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 255);
  form.edit1->GiveFocus(FocusReason::Other);
  for (int i = 0; i < 300; ++i) ::PostMessageW(edit, WM_CHAR, '0' + i % 10, 1);
  PumpIdle();
  EXPECT_EQ(form.edit1->Text().size(), 255u);
  const std::string set(300, '7');
  form.edit1->SetText(set);
  EXPECT_EQ(form.edit1->Text(), set);
  form.edit1->SetMaxLength(0);
  EXPECT_GE(static_cast<unsigned long>(::SendMessageW(edit, EM_GETLIMITTEXT, 0, 0)), 0x7FFFFFFEul);
}

TEST_F(Win32Backend, AWrappingLabelIsAPlainLeftAlignedStaticThatWraps) {
  const std::string prompt = "Podaj liczbe n, a potem jeszcze jedna i jeszcze jedna, az do samego konca";
  SmallForm form;
  SmallDialog dialog(form.window.get(), prompt.c_str());
  const LONG_PTR style = ::GetWindowLongPtrW(HandleOf(dialog.prompt), GWL_STYLE);
  EXPECT_EQ(style & SS_TYPEMASK, SS_LEFT);
  EXPECT_NE(style & SS_NOPREFIX, 0);
  dialog.prompt->SetWordWrap(false);
  EXPECT_EQ(::GetWindowLongPtrW(HandleOf(dialog.prompt), GWL_STYLE) & SS_TYPEMASK, SS_LEFTNOWORDWRAP);
}

TEST_F(Win32Backend, EditBoxesAreNamedByTheirLabels) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  // Edit2 stands apart from the label at first; linked, it is named by it.
  form.edit2->SetLabelledBy(form.label->Id());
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
  // The dialog's box, named by its prompt.
  SmallDialog dialog(form.window.get());
  EXPECT_EQ(AccessibleNameOf(HandleOf(dialog.edit)), "Podaj liczbe n");
}

TEST_F(Win32Backend, ANewDensityRescalesFontsAndPositions) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  RECT suggested{142, 372, 142 + 800, 372 + 470};
  ::SendMessageW(form.hwnd, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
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
  ::SendMessageW(Native().ApplicationHandleForTests(), WM_CLOSE, 0, 0);
  EXPECT_EQ(form.events.closeQueries, 3);
  EXPECT_TRUE(::IsWindow(form.hwnd));  // the core decides what goes
}

TEST_F(Win32Backend, TheSessionsQuestionIsAnsweredByTheCore) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  const int before = platformEvents.endSessionQueries;
  EXPECT_EQ(::SendMessageW(form.hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
  EXPECT_EQ(::SendMessageW(Native().ApplicationHandleForTests(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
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
  EXPECT_EQ(ShowErrorBoxOver(form, "Min_max", "'' is not a valid integer value."), ModalEnd::Closed);
  EXPECT_EQ(caption, "Min_max");
  EXPECT_EQ(owner, form.hwnd);
  ASSERT_EQ(statics.size(), 1u);
  EXPECT_EQ(statics[0], "'' is not a valid integer value.");
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0], "OK");
  EXPECT_TRUE(hasIcon);
}

// ---- dialog windows and modality -------------------------------------------------

TEST_F(Win32Backend, ADialogHasADialogFrameACloseBoxOnlyAndBelongsToItsOwner) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  SmallDialog dialog(form.window.get());
  dialog.window->Show(ShowState::Normal);
  ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == dialog.hwnd; }));
  const LONG_PTR style = ::GetWindowLongPtrW(dialog.hwnd, GWL_STYLE);
  const LONG_PTR exStyle = ::GetWindowLongPtrW(dialog.hwnd, GWL_EXSTYLE);
  EXPECT_NE(style & WS_POPUP, 0);
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_NE(style & WS_SYSMENU, 0);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0) << "cannot be resized, no other button";
  EXPECT_NE(exStyle & WS_EX_DLGMODALFRAME, 0);
  EXPECT_EQ(exStyle & WS_EX_APPWINDOW, 0) << "no task-bar button of its own";
  EXPECT_EQ(::GetWindow(dialog.hwnd, GW_OWNER), form.hwnd);
  EXPECT_EQ(::GetClassLongPtrW(dialog.hwnd, GCLP_HICON), 0) << "no icon in its title bar";
  HMENU menu = ::GetSystemMenu(dialog.hwnd, FALSE);
  for (UINT gone : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE})
    EXPECT_EQ(::GetMenuState(menu, gone, MF_BYCOMMAND), static_cast<UINT>(-1)) << std::hex << gone;
  for (UINT kept : {SC_MOVE, SC_CLOSE})
    EXPECT_NE(::GetMenuState(menu, kept, MF_BYCOMMAND), static_cast<UINT>(-1)) << std::hex << kept;
  EXPECT_EQ(vcl::win32::WindowText(dialog.hwnd), "Wprowadz liczbe");
  EXPECT_TRUE(dialog.window->Visible());
  dialog.window->Hide();
  EXPECT_FALSE(dialog.window->Visible());
  EXPECT_FALSE(::IsWindowVisible(dialog.hwnd));
}

TEST_F(Win32Backend, TheWorkAreaIsTheScreensFreeArea) {
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const Rect expected{work.left, work.top, work.right - work.left, work.bottom - work.top};
  EXPECT_EQ(thePlatform->WorkArea(nullptr), expected);
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  EXPECT_EQ(thePlatform->WorkArea(form.window.get()), expected);
}

// A window to be made inside the primary screen's free area, or with no
// place yet, is answered from that area alone; any other asks its own
// monitor. With one screen, both must give the same area wherever the
// window stands, made or not.
TEST_F(Win32Backend, TheWorkAreaIsTheSameForAWindowPartlyOffTheScreenOrMaximized) {
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const Rect expected{work.left, work.top, work.right - work.left, work.bottom - work.top};
  const struct {
    const char* where;
    Rect bounds;
  } cases[] = {
      {"left of the screen", {expected.Left - 60, expected.Top + 20, 200, 120}},
      {"below the free area", {expected.Left + 20, expected.Top + expected.Height - 40, 200, 120}},
      {"larger than the screen", {expected.Left - 10, expected.Top - 10, expected.Width + 40, expected.Height + 40}},
  };
  {
    RecordingWindow events;
    auto unplaced = thePlatform->MakeWindow(events, {});
    EXPECT_EQ(thePlatform->WorkArea(unplaced.get()), expected) << "no place yet";
  }
  for (const auto& c : cases) {
    RecordingWindow events;
    auto window = thePlatform->MakeWindow(events, {});
    window->SetBounds(c.bounds);
    EXPECT_EQ(thePlatform->WorkArea(window.get()), expected) << c.where << ", before it is made";
    ASSERT_NE(vcl::win32::NativeHandle(*window), nullptr);
    EXPECT_EQ(thePlatform->WorkArea(window.get()), expected) << c.where << ", made and hidden";
    window->Show(ShowState::Normal);
    PumpIdle();
    EXPECT_EQ(thePlatform->WorkArea(window.get()), expected) << c.where << ", shown";
  }
  // Its frame reaches past the free area's edges.
  SmallForm maximized;
  maximized.window->Show(ShowState::Maximized);
  ASSERT_TRUE(PumpUntil([&] { return ::IsZoomed(maximized.hwnd) != FALSE; }));
  EXPECT_EQ(thePlatform->WorkArea(maximized.window.get()), expected) << "maximized";
}

TEST_F(Win32Backend, TheDialogsDefaultButtonLooksSoAndAFocusedButtonTakesTheLook) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  SmallDialog dialog(form.window.get());
  dialog.window->Show(ShowState::Normal);
  ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == dialog.hwnd; }));
  auto looks = [&] {
    auto isDefault = [](const std::unique_ptr<ControlPeer>& b) {
      return (::GetWindowLongPtrW(HandleOf(b), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
    };
    return std::make_pair(isDefault(dialog.ok), isDefault(dialog.cancel));
  };
  dialog.edit->GiveFocus(FocusReason::Other);
  EXPECT_EQ(looks(), std::make_pair(true, false));
  dialog.cancel->GiveFocus(FocusReason::Keyboard);
  EXPECT_EQ(looks(), std::make_pair(false, true));
  dialog.ok->GiveFocus(FocusReason::Keyboard);
  EXPECT_EQ(looks(), std::make_pair(true, false));
  dialog.edit->GiveFocus(FocusReason::Keyboard);
  EXPECT_EQ(looks(), std::make_pair(true, false));
  // A window without a default button shows none, wherever the focus is.
  for (const auto* button : {&form.button1, &form.button2})
    EXPECT_EQ(::GetWindowLongPtrW(HandleOf(*button), GWL_STYLE) & 0x0F, BS_PUSHBUTTON);
}

// Under a modal window the window takes no click, no close request and no
// key of its own; the keys that still reach it go to the modal window's
// focus, as they came. What is sent to it from outside (a click, a close
// request) is only reported: the core, which owns the modal state, refuses it.
TEST_F(Win32Backend, AWindowUnderAModalOneTakesNoInputAndHandsItsKeysOn) {
  ClassProcedureWatch below;
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  form.edit1->GiveFocus(FocusReason::Other);
  SmallDialog dialog(form.window.get());
  form.window->SetModalOver(dialog.window.get());
  dialog.edit->GiveFocus(FocusReason::Other);
  EXPECT_FALSE(::IsWindowEnabled(form.hwnd));
  // Before the dialog shows and after.
  PostKey(HandleOf(form.edit1), '1');
  PostKey(form.hwnd, '2');
  PumpIdle();
  dialog.window->Show(ShowState::Normal);
  PostKey(HandleOf(form.edit1), '3');
  PostKey(HandleOf(form.button1), VK_OEM_MINUS);
  // A click that reaches it all the same (no mouse reaches a disabled
  // window's controls) and a close request from outside.
  ::SendMessageW(form.hwnd, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(HandleOf(form.button1)));
  ::SendMessageW(form.hwnd, WM_CLOSE, 0, 0);
  ::SendMessageW(Native().ApplicationHandleForTests(), WM_CLOSE, 0, 0);
  PumpIdle();
  EXPECT_EQ(dialog.edit->Text(), "123-");
  EXPECT_EQ(form.edit1->Text(), "");
  EXPECT_EQ(below.CharactersOf(HandleOf(form.edit1)), L"");
  EXPECT_TRUE(form.events.keys.empty());
  EXPECT_EQ(form.button1Events.clicks, 1);
  EXPECT_EQ(form.events.closeQueries, 2);  // the window's own and the task bar's Close
  // The program activated from its task-bar button: the dialog comes up.
  ::SetActiveWindow(Native().ApplicationHandleForTests());
  EXPECT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == dialog.hwnd; }));
  // Enter typed on its way to the form reaches the dialog's core.
  PostKey(HandleOf(form.edit1), VK_RETURN);
  PumpIdle();
  ASSERT_EQ(dialog.events.keys.size(), 1u);
  EXPECT_EQ(dialog.events.keys[0].key, Key::Enter);

  form.window->SetModalOver(nullptr);
  dialog.window->Hide();
  EXPECT_TRUE(::IsWindowEnabled(form.hwnd));
  form.window->Activate();
  EXPECT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == form.hwnd && form.edit1->Focused(); }));
  win32_test::PostClick(HandleOf(form.button1));
  PumpIdle();
  EXPECT_EQ(form.button1Events.clicks, 2);
}

struct DialogEnd {
  const char* name;
  void (*close)(SmallDialog& dialog);
  const char* ended;  // how the dialog's core saw it end
};

class DialogEnds : public Win32Backend, public ::testing::WithParamInterface<DialogEnd> {};

// Each way out of the dialog reaches the core as the core's own: its
// buttons' clicks, Enter and Escape as keys, the close box and Alt+F4 as
// the close request; the form has the activation and its focus back.
TEST_P(DialogEnds, ReachTheCoreAndGiveTheFormItsFocusBack) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  form.button1->GiveFocus(FocusReason::Other);
  SmallDialog dialog(form.window.get());
  OnNextModal([&](HWND) {
    dialog.edit->SetText("15");
    GetParam().close(dialog);
  });
  EXPECT_EQ(dialog.RunOver(form), ModalEnd::Closed);
  EXPECT_EQ(dialog.lastButton, GetParam().ended);
  EXPECT_EQ(dialog.loopsEnded, 1);
  EXPECT_EQ(dialog.edit->Text(), "15");
  EXPECT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == form.hwnd && form.button1->Focused(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DialogEnds,
    ::testing::Values(
        DialogEnd{"OkButton", [](SmallDialog& d) { win32_test::PostClick(HandleOf(d.ok)); }, "OK"},
        DialogEnd{"EnterInTheBox", [](SmallDialog& d) { PostKey(HandleOf(d.edit), VK_RETURN); }, "Enter"},
        DialogEnd{"CancelButton", [](SmallDialog& d) { win32_test::PostClick(HandleOf(d.cancel)); }, "Cancel"},
        DialogEnd{"Escape", [](SmallDialog& d) { PostKey(HandleOf(d.edit), VK_ESCAPE); }, "Escape"},
        DialogEnd{"CloseBox", [](SmallDialog& d) { ::PostMessageW(d.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); }, "Close"},
        DialogEnd{"AltF4", [](SmallDialog& d) { PostKey(HandleOf(d.edit), VK_F4, true); }, "Close"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Road {
  const char* name;
  // What opens the dialog, queued before the keys typed at once after it.
  void (*open)(SmallForm& form);
};

class TypeAhead : public Win32Backend, public ::testing::WithParamInterface<Road> {};

// "Wprowadz dane" and, at once, keys typed faster than the dialog opens:
// every key is queued before the click or key that opens the dialog has
// been handled. Windows gives each to the window that has the focus when it
// is taken from the queue: all of them land in the dialog's box, in order.
TEST_P(TypeAhead, KeysTypedBeforeTheDialogOpensLandInItsBox) {
  SmallForm form;
  ASSERT_TRUE(form.ShowAndActivate());
  form.button1->GiveFocus(FocusReason::Other);
  std::string typed, ended;
  int opened = 0;
  auto open = [&] {
    ++opened;
    SmallDialog dialog(form.window.get());
    dialog.RunOver(form);
    typed = dialog.edit->Text();
    ended = dialog.lastButton;
  };
  form.button1Events.onClick = open;
  form.events.onKey = [&](const KeyPress& key) {
    if (key.key != Key::Enter) return false;
    open();
    return true;
  };
  GetParam().open(form);
  std::vector<win32_test::Stroke> keys = win32_test::StrokesOf("-12");
  keys.push_back({VK_RETURN});
  win32_test::TypeAhead(keys);
  ASSERT_TRUE(PumpUntil([&] { return !ended.empty(); })) << "the dialog did not end; typed so far: " << typed;
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(typed, "-12");
  EXPECT_EQ(ended, "Enter");
  EXPECT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == form.hwnd && form.button1->Focused(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Roads, TypeAhead,
    ::testing::Values(Road{"Click", [](SmallForm& f) { win32_test::PostClick(HandleOf(f.button1)); }},
                      Road{"Space", [](SmallForm&) { win32_test::TypeAhead({{VK_SPACE}}); }},
                      Road{"Enter", [](SmallForm&) { win32_test::TypeAhead({{VK_RETURN}}); }}),
    [](const auto& info) { return std::string(info.param.name); });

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
    std::unique_ptr<WindowPeer> window = thePlatform->MakeWindow(windowEvents, {});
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
  // A run cut short by its time limit still shows what it had found.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::unique_ptr<Platform> platform = CreatePlatform();
  thePlatform = platform.get();
  if (argc >= 3 && std::string(argv[1]) == "--child") return RunChild(argc, argv);
  // Wine shows the focus cues always, as Windows does only when the user
  // asks for it: this session asks for Windows' default, cues on demand.
  ::SystemParametersInfoW(SPI_SETKEYBOARDCUES, 0, nullptr, 0);
  win32_test::StartWatchingFocusCues();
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
