#pragma once
// A platform that records what the core asks of it and lets a test play the
// user and the window system: keys, clicks, the close box, the session's end.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vcl/driver/platform.h"

namespace fake {

using vcl::driver::ControlKind;
using vcl::driver::Key;
using vcl::driver::Rect;
using vcl::driver::ShowState;

class FakePlatform;
class FakeWindow;

class FakeControl final : public vcl::driver::ControlPeer {
 public:
  FakeControl(FakeWindow& window, ControlKind kind, vcl::driver::ControlEvents& events);
  ~FakeControl() override;

  void SetBounds(const Rect& bounds) override;
  void SetText(const std::string& text) override;
  std::string Text() const override { return text; }
  void SetFont(const vcl::TFont& font) override;
  void SetColor(vcl::TColor color) override;
  void GiveFocus(vcl::driver::FocusReason reason) override;
  bool Focused() const override;
  void SelectAll() override;
  void SetAccessibleName(const std::string& name) override;
  void SetLabelledBy(vcl::driver::ControlPeer* label) override;

  // The user: typing replaces the text; a mouse click focuses, then presses.
  void UserType(const std::string& typed) { text = typed; }
  void UserClick();
  void UserMouseFocus();
  // The native focus arrives here now (after a GiveFocus the window system
  // held back, see FakePlatform::holdFocusIn).
  void FocusArrives();

  FakeWindow& window;
  ControlKind kind;
  vcl::driver::ControlEvents& events;
  Rect bounds;
  std::string text;
  vcl::TFont font;
  vcl::TColor color = 0;
  std::string accessibleName;
  FakeControl* labelledBy = nullptr;
  std::optional<vcl::driver::FocusReason> lastFocusReason;
  int selectAllCount = 0;
  int clickCount = 0;
  std::string label;  // for the log: the kind and the order of creation
};

class FakeWindow final : public vcl::driver::WindowPeer {
 public:
  FakeWindow(FakePlatform& platform, vcl::driver::WindowEvents& events);
  ~FakeWindow() override;

  std::unique_ptr<vcl::driver::ControlPeer> CreateControl(ControlKind kind,
                                                           vcl::driver::ControlEvents& events) override;
  void SetCaption(const std::string& text) override;
  void SetBounds(const Rect& outer) override;
  Rect Bounds() const override { return bounds; }
  void SetColor(vcl::TColor c) override;
  void SetFont(const vcl::TFont& f) override;
  void Show(ShowState state) override;
  bool Visible() const override { return shown; }

  // The window system.
  bool KeyDown(Key key, bool shift = false, bool ctrl = false);
  // The close box: asks, then closes if allowed. Returns whether it closed.
  bool UserClose();
  void Activate();

  FakePlatform& platform;
  vcl::driver::WindowEvents& events;
  std::vector<FakeControl*> controls;
  FakeControl* focused = nullptr;
  std::string caption;
  Rect bounds;
  vcl::TColor color = 0;
  vcl::TFont font;
  bool shown = false;
  std::optional<ShowState> showState;
};

class FakePlatform final : public vcl::driver::Platform {
 public:
  FakePlatform();
  ~FakePlatform() override;

  std::string ProgramFileName() override;
  void Start(vcl::driver::PlatformEvents& events, const vcl::driver::ApplicationIdentity& identity) override;
  std::unique_ptr<vcl::driver::WindowPeer> MakeWindow(vcl::driver::WindowEvents& events) override;
  ShowState StartupShowState() override;
  // Every character is 6 pixels wide; a line is the font's height and 3.
  vcl::driver::Size MeasureText(const vcl::TFont& font, const std::string& text) override;
  void RunLoop() override;
  void QuitLoop() override;
  vcl::driver::ModalEnd ShowErrorBox(const std::string& caption, const std::string& text) override;
  vcl::driver::InputAnswer InputQuery(const std::string& caption, const std::string& prompt,
                                      const std::string& initial, int maxLength) override;
  void Shutdown() noexcept override;
  // Writes the log to stderr, one entry a line, then ends the process.
  [[noreturn]] void EndProcess(int code) override;

  void Log(const std::string& entry) { log.push_back(entry); }
  vcl::driver::ModalEnd WhileModal();
  // The log entries that start with `prefix`, in order.
  std::vector<std::string> LogStartingWith(const std::string& prefix) const;

  std::vector<std::string> log;
  // Runs at the exit, before the log is written: a last look at the state.
  std::function<void()> atExit;
  std::string programFileName = "/usr/bin/min_max";
  ShowState startupState = ShowState::Normal;
  vcl::driver::PlatformEvents* events = nullptr;
  vcl::driver::ApplicationIdentity identity;
  std::vector<FakeWindow*> windows;
  int controlsMade = 0;

  // GiveFocus moves nothing and reports nothing: the window system has
  // not acted on it yet (a window that is not active).
  bool holdFocusIn = false;

  // What the user does while the loop runs; the loop ends after it.
  std::function<void()> whileRunning;
  bool quitRequested = false;

  struct ErrorBox {
    std::string caption, text;
  };
  std::vector<ErrorBox> errorBoxes;

  struct Query {
    std::string caption, prompt, initial;
    int maxLength;
  };
  std::vector<Query> queries;
  // The dialog's results, one per call; nothing (a cancel) when empty.
  std::deque<std::optional<std::string>> answers;
  // What happens while a modal box is open (the session's end, a quit); a
  // box whose loop was told to quit meanwhile reports the application's end.
  std::function<void()> whileModal;
};

}  // namespace fake
