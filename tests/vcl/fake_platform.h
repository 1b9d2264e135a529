#pragma once
// A platform that records what the core asks of it and lets a test play the
// user and the window system: keys, clicks, the close box, the session's end.
#include <deque>
#include <map>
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
  int Id() const override { return id; }
  void SetLabelledBy(int labelId) override;
  void SetDefault(bool value) override;
  void SetMaxLength(int value) override;
  void SetWordWrap(bool value) override;

  // The user: typing replaces the text (as much of it as the box takes); a
  // mouse click focuses, then presses.
  void UserType(const std::string& typed) {
    text = maxLength > 0 && typed.size() > static_cast<std::size_t>(maxLength) ? typed.substr(0, maxLength) : typed;
  }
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
  int id = 0;          // the order of creation, from 1
  int labelledBy = 0;  // the id the core gave last
  std::optional<vcl::driver::FocusReason> lastFocusReason;
  int selectAllCount = 0;
  int clickCount = 0;
  bool isDefault = false;
  int maxLength = 0;
  bool wordWrap = false;
  std::string label;  // for the log: the kind and the order of creation
};

class FakeWindow final : public vcl::driver::WindowPeer {
 public:
  FakeWindow(FakePlatform& platform, vcl::driver::WindowEvents& events, const vcl::driver::WindowOptions& options);
  ~FakeWindow() override;

  std::unique_ptr<vcl::driver::ControlPeer> CreateControl(ControlKind kind,
                                                           vcl::driver::ControlEvents& events) override;
  void SetCaption(const std::string& text) override;
  void SetBounds(const Rect& outer) override;
  Rect Bounds() const override { return bounds; }
  void SetColor(vcl::TColor c) override;
  void SetFont(const vcl::TFont& f) override;
  vcl::driver::Margins FrameMargins() const override { return frame; }
  void Show(ShowState state) override;
  void Hide() override;
  bool Visible() const override { return shown; }
  // Made active: the window system tells the core at once.
  void Activate() override;
  void SetModalOver(vcl::driver::WindowPeer* modal) override;
  void SetUnderErrorBox(bool under) override;
  void SetContentExtent(const vcl::driver::Size& extent) override;
  void ScrollIntoView(const Rect& area) override;

  // The client area's size, from the outer bounds and the frame.
  vcl::driver::Size ClientSize() const;
  // Whether a native window would show its scroll bars now: the content
  // reaches past the client area.
  bool ScrollBarsShown() const;
  // The control whose bounds the core asked last to bring into view; null
  // for none (or one that has gone).
  FakeControl* ScrolledTo() const;

  // The window system. A key for a window under a modal one goes to the
  // modal one, as a backend forwards it.
  bool KeyDown(Key key, bool shift = false, bool ctrl = false);
  // The close box: asks, then closes if allowed. Returns whether it closed.
  bool UserClose();
  FakeControl* ControlOfKind(ControlKind kind, int index = 0) const;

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
  vcl::driver::WindowOptions options;
  vcl::driver::Margins frame{4, 23, 4, 4};
  FakeWindow* modalOver = nullptr;
  bool underErrorBox = false;
  vcl::driver::Size contentExtent;
  std::vector<Rect> scrolledIntoView;  // every area asked for, in order
};

class FakePlatform final : public vcl::driver::Platform {
 public:
  FakePlatform();
  ~FakePlatform() override;

  std::string ProgramFileName() override;
  void Start(vcl::driver::PlatformEvents& events, const vcl::driver::ApplicationIdentity& identity) override;
  std::unique_ptr<vcl::driver::WindowPeer> MakeWindow(vcl::driver::WindowEvents& events,
                                                      const vcl::driver::WindowOptions& options) override;
  ShowState StartupShowState() override;
  // Every character is `charWidth` pixels wide (a font of that height may
  // name its own); a line is the font's height and 3.
  vcl::driver::Size MeasureText(const vcl::TFont& font, const std::string& text) override;
  // Logs "MeasureTextSoon <face> <height>: <text>".
  void MeasureTextSoon(const vcl::TFont& font, const std::string& text) override;
  // Words of 6 pixels a character, wrapped greedily at blanks.
  vcl::driver::Size MeasureWrappedText(const vcl::TFont& font, const std::string& text, int width) override;
  Rect WorkArea(const vcl::driver::WindowPeer* near) override;
  void RunLoop() override;
  void QuitLoop() override;
  // Plays the user of the modal window on top: what `whileModal` does, then
  // the next of `answers` (typed into its edit box and confirmed with
  // Enter, or Escape for a cancel).
  vcl::driver::ModalEnd RunModalLoop() override;
  void EndModalLoop() override;
  // A box whose text is "|" between the pieces of a cut word, 6 pixels a
  // byte, a piece or any other line on its own line of 15 pixels, and 40
  // pixels around it across and 60 down.
  std::unique_ptr<vcl::driver::ErrorBoxMeasures> MeasureErrorBox(const vcl::driver::ErrorBoxContent& box) override;
  // Logs "ShowErrorBox <caption> | <message>" and plays `whileModal`.
  vcl::driver::ModalEnd ShowErrorBox(const vcl::driver::ErrorBoxContent& box) override;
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
  Rect workArea{0, 0, 1024, 740};
  int charWidth = 6;
  std::map<int, int> charWidthOfHeight;
  int modalLoopsEnded = 0;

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
  std::vector<vcl::driver::ErrorBoxContent> errorBoxContents;  // the same boxes, whole

  struct Query {
    std::string caption, prompt, initial;
    int maxLength;
  };
  std::vector<Query> queries;
  // The input dialog's results, one per dialog; nothing (a cancel) when empty.
  std::deque<std::optional<std::string>> answers;
  // The modal window on top, or null.
  FakeWindow* ModalWindow() const;
  // What happens while a modal box is open (the session's end, a quit); a
  // box whose loop was told to quit meanwhile reports the application's end.
  std::function<void()> whileModal;
};

}  // namespace fake
