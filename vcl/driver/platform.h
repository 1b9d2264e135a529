#pragma once
// The seam between the toolkit-free core of vcl/ and the native platform.
//
// The core owns every piece of state a program can see (positions, texts,
// fonts, tab order, which control has the focus, the title, the error text)
// and calls down through these interfaces only to make it real on screen.
// The native side calls back up through the *Events interfaces. Every up-call
// is noexcept: the core catches whatever a program's handler throws before it
// could unwind through the toolkit's event loop, and shows it.
//
// Member names stay clear of the platforms' own API names (Win32 defines
// CreateWindow as a macro, and ExitProcess or SetFocus as functions a
// backend calls), so a backend can include its system headers freely.
//
// One backend implements this header per platform (vcl/qt/, vcl/win32/) and
// defines CreatePlatform() in its init file; the build links exactly one.
#include <memory>
#include <string>
#include <string_view>

#include "vcl/graphics.h"

namespace vcl::driver {

struct Rect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const Rect&) const = default;
};

struct Size {
  int Width = 0, Height = 0;
  bool operator==(const Size&) const = default;
};

// What a window's frame and title bar add around its client area.
struct Margins {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const Margins&) const = default;
};

// Keys the core gives a meaning to; the backend maps its own key codes
// (Enter: the main and the keypad one alike). Every other key is Other.
enum class Key { Tab, Enter, Escape, Left, Up, Right, Down, Other };

struct KeyPress {
  Key key = Key::Other;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

enum class ControlKind { Label, Edit, Button };

// Why the focus moves. A platform shows its focus cues (the dotted focus
// rectangle, a focus frame) once the keyboard has moved the focus, and not
// for a mouse click or a window's own restore of its focus.
enum class FocusReason { Keyboard, Other };

// How a modal box ended: closed by the user, or taken down because the
// application is ending (the loop was told to quit while the box was open).
// While the application ends, the core converts nothing and shows no box.
enum class ModalEnd { Closed, ApplicationEnding };

// The frame a top-level window has.
enum class WindowStyle {
  // A sizeable frame with a title bar, a system menu, minimize and maximize
  // buttons, and a button of its own on the task bar.
  Sizeable,
  // A dialog frame that cannot be resized, a title bar with a close box
  // only (no minimize, no maximize), kept above its owner and without a
  // task-bar button of its own.
  Dialog,
};

class WindowPeer;

struct WindowOptions {
  WindowStyle style = WindowStyle::Sizeable;
  // The window a dialog belongs to (transient for); null: none.
  WindowPeer* owner = nullptr;
};

// Up-calls from one native control.
class ControlEvents {
 public:
  // A button was pressed by the mouse or by the toolkit's own key handling (Space).
  virtual void NativeClick() noexcept {}
  // The native focus arrived at this control, by whatever means. This is
  // the one source of the core's idea of which control has the focus.
  virtual void NativeFocusIn() noexcept {}

 protected:
  ~ControlEvents() = default;
};

// Up-calls from one native top-level window.
class WindowEvents {
 public:
  // A key went down while the window (or one of its controls) had the focus.
  // Return true when the core consumed it; the backend then suppresses the
  // toolkit's own handling of that key.
  virtual bool NativeKeyDown(const KeyPress& key) noexcept = 0;
  // Close box, Alt+F4, the window menu's Close: may the window close?
  virtual bool NativeCloseQuery() noexcept = 0;
  // The window was allowed to close and is closing now.
  virtual void NativeClose() noexcept = 0;
  // The window became the active window (first time and every later time).
  virtual void NativeActivate() noexcept = 0;
  // The frame around the client area became known or changed after the
  // window was placed (a window manager that tells it late): what
  // FrameMargins() gives now differs from what it gave before.
  virtual void NativeFrameChanged() noexcept {}

 protected:
  ~WindowEvents() = default;
};

// Up-calls from the platform as a whole. The session's end (log-off,
// shut-down, a termination request) comes in two phases, as the platforms
// announce it: first the question, then the end itself.
class PlatformEvents {
 public:
  // May the program end? The main window's close check answers; nothing
  // changes yet, and the session may still go on after a yes.
  virtual bool NativeQueryEndSession() noexcept = 0;
  // The session ends now. The whole teardown (the windows, the program's
  // state, the platform) runs inside this call and the process exits with
  // code 0: a platform may end the process as soon as its announcement
  // returns.
  [[noreturn]] virtual void NativeEndSession() noexcept = 0;

 protected:
  ~PlatformEvents() = default;
};

// One native control inside a window. Coordinates are design pixels (96 dpi)
// relative to the window's client area; the backend scales them to the screen.
class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual void SetBounds(const Rect& bounds) = 0;
  virtual void SetText(const std::string& text) = 0;  // caption of a label or button, text of an edit
  virtual std::string Text() const = 0;               // what the control shows now (an edit's typed text)
  virtual void SetFont(const TFont& font) = 0;
  virtual void SetColor(TColor color) = 0;            // background
  // Moves the native focus here; the native side reports it back through
  // ControlEvents::NativeFocusIn.
  virtual void GiveFocus(FocusReason reason) = 0;
  virtual bool Focused() const = 0;
  virtual void SelectAll() = 0;                       // edits; no effect on other kinds
  virtual void SetAccessibleName(const std::string& name) = 0;
  // What another control of the same window refers to this one by: given
  // by the backend when it makes the control, never 0, and no other
  // control of the window has it while this one lives.
  virtual int Id() const = 0;
  // The label, a control of the same window by its Id(), that names this
  // control for a screen reader (labelled-by, and label-for back); 0, or
  // the id of no label of this window, unlinks. The label's caption is the
  // name a screen reader hears where the control has no accessible name of
  // its own.
  virtual void SetLabelledBy(int labelId) = 0;
  // What the core decides for each kind of control and the native side
  // only shows; the core sets each of them before the control is shown.
  // Buttons: drawn as the window's default button. The core presses it on
  // Enter; the native side presses nothing of its own accord.
  virtual void SetDefault(bool isDefault) = 0;
  // Edits: at most this many characters can be typed or pasted; 0: any length.
  virtual void SetMaxLength(int maxLength) = 0;
  // Labels: the caption wraps at word boundaries within the label's width;
  // false: one line, never wrapped.
  virtual void SetWordWrap(bool wrap) = 0;
};

// The state a window is shown in. Minimized without activation keeps the
// active window of whoever launched the program active.
enum class ShowState { Normal, Maximized, Minimized, MinimizedNoActivate };

// One native top-level window with a client area that scrolls when it is
// smaller than the extent of its controls. Which extent that is, and what
// to bring into view, is the core's to say; the scroll bars and how far
// the client area is scrolled are the window's.
class WindowPeer {
 public:
  virtual ~WindowPeer() = default;
  // A control's peer; the core gives it its place, font, colour and text
  // straight away, the text last. The controls of a window made together
  // come in the order they were put on it, but for a label that names a
  // control put on later (SetLabelledBy): that label comes just before it,
  // as the system's own rule on Windows (the text just before a control
  // names it) wants them.
  virtual std::unique_ptr<ControlPeer> CreateControl(ControlKind kind, ControlEvents& events) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // Outer frame, title bar included, in screen design pixels. While the
  // window is minimized or maximized, both mean its restored rectangle:
  // the frame it has in the normal state.
  virtual void SetBounds(const Rect& outer) = 0;
  virtual Rect Bounds() const = 0;
  virtual void SetColor(TColor color) = 0;
  virtual void SetFont(const TFont& font) = 0;
  // What the frame adds around the client area: as it is once the window
  // is shown, the platform's best knowledge before (for a window manager
  // that tells it late, NativeFrameChanged follows).
  virtual Margins FrameMargins() const = 0;
  virtual void Show(ShowState state) = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
  // Makes the window the active one again, with the keyboard focus on the
  // control that had it (after a modal window over it has closed). The
  // focus comes back as no keyboard move (FocusReason::Other).
  virtual void Activate() = 0;
  // Non-null: `modal`, a modal window of the program, is open over this one.
  // Until it is called again with null, this window takes no input of its
  // own: no click, no key, no close request reaches the core or the
  // window's controls (where the platform can disable a window natively it
  // does). Every key event that still reaches this window (typed before
  // `modal` had the keyboard) goes, unchanged and in the order it came, to
  // the control that has the focus in `modal` (the one the core last gave
  // the focus, also while `modal` is not active yet), exactly as if it had
  // been typed there; none is dropped.
  virtual void SetModalOver(WindowPeer* modal) = 0;
  // The same for the platform's error box (Platform::ShowErrorBox), which
  // opens over this window next: until it is called with false, the
  // window takes no input of its own, and the keys that still reach it go
  // to the box's button. Modal windows and boxes nest: what is opened last
  // is on top, the one whose end is told first.
  virtual void SetUnderErrorBox(bool under) = 0;
  // The extent of what the client area holds, from its top left corner, in
  // design pixels: the controls reach no further right or down. Where the
  // client area is smaller, scroll bars reach the rest; where it is as
  // large or larger, it shows none and is not scrolled. Controls never
  // move with the window's size, only with its scrolling.
  virtual void SetContentExtent(const Size& extent) = 0;
  // Scrolls the client area as little as brings `area` (design pixels in
  // the content, as a control's bounds) into view; where it cannot show
  // it whole, it shows its top left part.
  virtual void ScrollIntoView(const Rect& area) = 0;
};

// An error box as the core lays it out.
struct ErrorBoxContent {
  std::string caption;
  std::string message;   // as the box shows it: a word too wide for a line already cut (ErrorBoxMeasures)
  std::string button;    // the one button's caption
  std::string copyText;  // what Ctrl+C (and Ctrl+Insert) in the box puts on the clipboard
  WindowPeer* owner = nullptr;  // the window it belongs to; null: none
};

// What the core cannot know of an error box about to be shown, to lay out
// its text: a word too wide for a line (a long number that was no valid
// entry) is cut into pieces, and the lines widened where the box would be
// taller than its screen. Sizes in screen design pixels.
class ErrorBoxMeasures {
 public:
  virtual ~ErrorBoxMeasures() = default;
  // What goes between the pieces of a cut word: a line break, or a break
  // opportunity the box wraps at and shows as nothing.
  virtual std::string WordBreak() = 0;
  // The width of one line of `text` (UTF-8) in the box's message font.
  virtual int TextWidth(std::string_view text) = 0;
  // The box's outer size, frame and title bar included, showing `message`
  // (cut as WordBreak() cuts).
  virtual Size OuterSize(const std::string& message) = 0;
};

// What the platform shows of the application as a whole.
struct ApplicationIdentity {
  std::string title;  // task-bar text (and icon name), the error boxes' caption
  std::string icon;   // the program's icon resource, every window shows it ("MAINICON")
};

// The platform as a whole: the native application, its loop and its modal boxes.
class Platform {
 public:
  virtual ~Platform() = default;
  // The full path of the running program file; asked once, before Start.
  virtual std::string ProgramFileName() = 0;
  // Brings up the native application. Called once, before any window exists.
  virtual void Start(PlatformEvents& events, const ApplicationIdentity& identity) = 0;
  virtual std::unique_ptr<WindowPeer> MakeWindow(WindowEvents& events, const WindowOptions& options) = 0;
  // The state in which the program was asked to show its main window.
  virtual ShowState StartupShowState() = 0;
  // The extent of one line of `text` in `font`, in design pixels: the
  // advance of its glyphs across, the font's line height down. Labels are
  // sized to it. Valid after Start.
  virtual Size MeasureText(const TFont& font, const std::string& text) = 0;
  // MeasureText will soon be asked for `text` in `font` (a label sized to
  // its text, whose window is about to be made). The first text measured
  // in a font can take a while (its face is loaded for it); a platform may
  // start on it now, on the side, so that the answer is ready when asked.
  // The answer is the one MeasureText would give without it.
  virtual void MeasureTextSoon(const TFont& /*font*/, const std::string& /*text*/) {}
  // The extent of `text` in `font` wrapped at word boundaries into lines at
  // most `width` design pixels wide (a word wider than that stands alone on
  // its line), as a word-wrapping label shows it. Valid after Start.
  virtual Size MeasureWrappedText(const TFont& font, const std::string& text, int width) = 0;
  // The free area (without task bars and docks) of the screen that `near`
  // is on, or of the primary screen for null, in screen design pixels.
  virtual Rect WorkArea(const WindowPeer* near) = 0;
  // Processes input and system messages until QuitLoop().
  virtual void RunLoop() = 0;
  // Ends RunLoop, and every modal loop and box running inside it: each of
  // those reports ModalEnd::ApplicationEnding.
  virtual void QuitLoop() = 0;
  // A nested loop for a modal window: processes input and system messages
  // until EndModalLoop() (Closed) or QuitLoop() (ApplicationEnding, also
  // when QuitLoop came before this call). Loops nest; each EndModalLoop
  // ends the innermost one running.
  virtual ModalEnd RunModalLoop() = 0;
  virtual void EndModalLoop() = 0;
  // The measures of the error box `box` would be (its caption, button and
  // owner as given; its message is what is measured).
  virtual std::unique_ptr<ErrorBoxMeasures> MeasureErrorBox(const ErrorBoxContent& box) = 0;
  // A modal system message box: the stop icon and a single button, shown
  // over `box.owner`. The core has made every window of the program take
  // no input while it is open (SetUnderErrorBox) and gives the activation
  // back afterwards: the box only shows itself, and returns once it is
  // closed (its button, Enter, Escape, its close box, its native window
  // destroyed by another program) or the application ends.
  virtual ModalEnd ShowErrorBox(const ErrorBoxContent& box) = 0;
  // Releases the native application; no window exists any more. It may be
  // called from inside a native callback (the session's end), so it must
  // not take down what that callback still runs on.
  virtual void Shutdown() noexcept = 0;
  // Ends the process with `code`; nothing of the program runs after it.
  [[noreturn]] virtual void EndProcess(int code) = 0;
};

// Defined by the backend the program is linked with, in its init file.
std::unique_ptr<Platform> CreatePlatform();

}  // namespace vcl::driver
