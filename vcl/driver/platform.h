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
// One backend implements this header per platform (vcl/qt/ on Linux) and
// defines CreatePlatform(); the build links exactly one of them.
#include <memory>
#include <optional>
#include <string>

#include "vcl/graphics.h"

namespace vcl::driver {

struct Rect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const Rect&) const = default;
};

// Keys the core gives a meaning to; the backend maps its own key codes.
enum class Key { Tab, Return, Enter, Escape, Space, Left, Up, Right, Down, Other };

struct KeyPress {
  Key key = Key::Other;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

enum class ControlKind { Label, Edit, Button };

// Up-calls from one native control.
class ControlEvents {
 public:
  // A button was pressed by the mouse or by the toolkit's own key handling (Space).
  virtual void NativeClick() noexcept {}
  // The native focus arrived at this control, by whatever means.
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

 protected:
  ~WindowEvents() = default;
};

// Up-calls from the platform as a whole.
class PlatformEvents {
 public:
  // The session is ending (log-off, shut-down, or a termination signal):
  // the application should end its loop. Return false to object.
  virtual bool NativeEndSession() noexcept = 0;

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
  virtual void SetFocus() = 0;
  virtual bool Focused() const = 0;
  virtual void SelectAll() = 0;                       // edits; no effect on other kinds
  virtual void SetAccessibleName(const std::string& name) = 0;
  virtual void Click() = 0;                           // press a button as the user would; no effect on other kinds
};

enum class ShowState { Normal, Maximized, Minimized };

// One native top-level window with a client area that scrolls when it is
// smaller than the extent of its controls.
class WindowPeer {
 public:
  virtual ~WindowPeer() = default;
  virtual std::unique_ptr<ControlPeer> CreateControl(ControlKind kind, ControlEvents& events) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // Outer frame, title bar included, in screen design pixels.
  virtual void SetBounds(const Rect& outer) = 0;
  virtual Rect Bounds() const = 0;
  virtual void SetColor(TColor color) = 0;
  virtual void SetFont(const TFont& font) = 0;
  // The icon named by a resource of the program ("MAINICON").
  virtual void SetIcon(const std::string& resource) = 0;
  virtual void Show(ShowState state) = 0;
  virtual bool Visible() const = 0;
};

// The platform as a whole: the native application, its loop and its modal boxes.
class Platform {
 public:
  virtual ~Platform() = default;
  // The full path of the running program file.
  virtual std::string ProgramFileName() = 0;
  // Brings up the native application. Called once, before any window exists.
  virtual void Start(PlatformEvents& events) = 0;
  virtual std::unique_ptr<WindowPeer> CreateWindow(WindowEvents& events) = 0;
  // The state in which the program was asked to show its main window.
  virtual ShowState StartupShowState() = 0;
  // Processes input and system messages until QuitLoop().
  virtual void RunLoop() = 0;
  virtual void QuitLoop() = 0;
  // A modal system message box: the stop icon, a single OK button.
  virtual void ShowErrorBox(const std::string& caption, const std::string& text) = 0;
  // A modal input dialog built afresh for this call. Returns the edit box's
  // text when confirmed with OK, nothing on every other way of closing it.
  virtual std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                                const std::string& initial, int maxLength) = 0;
  // Releases the native application; no window exists any more.
  virtual void Shutdown() noexcept = 0;
  [[noreturn]] virtual void ExitProcess(int code) = 0;
};

// Defined by the backend the program is linked with.
std::unique_ptr<Platform> CreatePlatform();

}  // namespace vcl::driver
