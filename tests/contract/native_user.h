#pragma once
// What the contract suite cannot do through the seam: act as the user and
// the window system would (type a key, click, press the close box), run
// something from inside whatever loop runs, and read the two things only
// the window system knows (where the client area is, whether focus cues
// show). One implementation per backend, in qt/ and win32/; everything
// else in the suite talks to vcl::driver alone.
#include <functional>
#include <memory>
#include <string>

#include "vcl/driver/platform.h"

namespace contract {

// Keys as a keyboard has them (Return and the keypad's Enter apart).
enum class UserKey { Tab, Return, KeypadEnter, Escape, Left, Up, Right, Down, Space, F2 };

class NativeUser {
 public:
  virtual ~NativeUser() = default;

  // Handles what the window system delivers until `done` holds; false when
  // it does not within a few seconds.
  virtual bool WaitUntil(const std::function<bool()>& done) = 0;
  // Handles everything queued so far (each key typed, each click given).
  virtual void Settle() = 0;

  // A key typed while `window` has the keyboard: the window system gives
  // it to the window's focused control, or to the window itself.
  virtual void TypeKey(vcl::driver::WindowPeer& window, UserKey key) = 0;
  // Digits, '-' and lower-case letters, one key each, as TypeKey.
  virtual void TypeText(vcl::driver::WindowPeer& window, const std::string& text) = 0;
  // A mouse click on the control.
  virtual void Click(vcl::driver::ControlPeer& control) = 0;
  // The title bar's close box.
  virtual void CloseBox(vcl::driver::WindowPeer& window) = 0;

  // Runs `action` from the event loop `ms` milliseconds from now, inside
  // whichever loop (a modal one, a box's) runs then.
  virtual void After(int ms, std::function<void()> action) = 0;
  // Runs `action` from inside the loop of the next system box shown (the
  // error box), once it shows.
  virtual void OnNextBox(std::function<void()> action) = 0;
  // Closes a box that is shown as its user would (its OK), if one is.
  virtual void CloseBoxShown() = 0;
  // The outer size (frame and title bar included) of the box shown now, in
  // screen design pixels; nothing when none is.
  virtual vcl::driver::Size BoxShownSize() = 0;
  // Drops every action not run yet.
  virtual void CancelPending() = 0;

  // The window's client area in screen design pixels, as the window system has it.
  virtual vcl::driver::Rect ClientArea(vcl::driver::WindowPeer& window) = 0;
  // Whether the window shows the focus cues (focus rectangle, focus frame).
  virtual bool FocusCuesShown(vcl::driver::WindowPeer& window) = 0;

  // Which scroll bars the window shows now.
  struct ScrollBars {
    bool horizontal = false, vertical = false;
    bool operator==(const ScrollBars&) const = default;
  };
  virtual ScrollBars ScrollBarsShown(vcl::driver::WindowPeer& window) = 0;
  // The part of the client area that shows the content (the scroll bars
  // left out), and where a control is shown now: design pixels from the
  // client area's top left corner.
  virtual vcl::driver::Rect ContentView(vcl::driver::WindowPeer& window) = 0;
  virtual vcl::driver::Rect ShownAt(vcl::driver::ControlPeer& control) = 0;

  // What a screen reader hears as the control's name, and whether it hears
  // `label` as the label that names `control` (labelled-by).
  virtual std::string AccessibleName(vcl::driver::ControlPeer& control) = 0;
  virtual bool NamedBy(vcl::driver::ControlPeer& control, vcl::driver::ControlPeer& label) = 0;
};

// Made after the platform has started.
std::unique_ptr<NativeUser> MakeNativeUser(vcl::driver::Platform& platform);

}  // namespace contract
