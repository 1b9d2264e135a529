#pragma once
// Whether a key the user typed is being handled right now: the program
// moves the focus "by keyboard" also for a window's first activation, but
// only a key shows the focus cues (as Qt's and Windows' own cues come only
// once the keyboard has been used in a window).
namespace vcl::qt {

class KeyDispatch {
 public:
  KeyDispatch() { ++depth_; }
  ~KeyDispatch() { --depth_; }
  KeyDispatch(const KeyDispatch&) = delete;
  KeyDispatch& operator=(const KeyDispatch&) = delete;
  static bool Active() { return depth_ > 0; }

 private:
  static inline int depth_ = 0;
};

}  // namespace vcl::qt
