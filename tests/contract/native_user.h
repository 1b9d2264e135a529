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
  // Drops every action not run yet.
  virtual void CancelPending() = 0;

  // The window's client area in screen design pixels, as the window system has it.
  virtual vcl::driver::Rect ClientArea(vcl::driver::WindowPeer& window) = 0;
  // Whether the window shows the focus cues (focus rectangle, focus frame).
  virtual bool FocusCuesShown(vcl::driver::WindowPeer& window) = 0;
};

// Made after the platform has started.
std::unique_ptr<NativeUser> MakeNativeUser(vcl::driver::Platform& platform);

}  // namespace contract
