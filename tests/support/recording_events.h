#pragma once
// Stand-ins for the core on the far side of the seam, for the backends'
// own suites: each records what the native side told it.
#include <cstdlib>
#include <functional>
#include <vector>

#include "vcl/driver/platform.h"

namespace seam_test {

struct RecordingWindow : vcl::driver::WindowEvents {
  std::vector<vcl::driver::KeyPress> keys;
  std::function<bool(const vcl::driver::KeyPress&)> onKey;
  int closeQueries = 0, closes = 0, activations = 0, frameChanges = 0;
  bool mayClose = true;
  bool NativeKeyDown(const vcl::driver::KeyPress& key) noexcept override {
    keys.push_back(key);
    return onKey ? onKey(key) : false;
  }
  bool NativeCloseQuery() noexcept override {
    ++closeQueries;
    return mayClose;
  }
  void NativeClose() noexcept override { ++closes; }
  void NativeActivate() noexcept override { ++activations; }
  // A frame learnt late.
  void NativeFrameChanged() noexcept override { ++frameChanges; }
};

struct RecordingControl : vcl::driver::ControlEvents {
  int clicks = 0, focusIns = 0;
  std::function<void()> onClick;
  void NativeClick() noexcept override {
    ++clicks;
    if (onClick) onClick();
  }
  void NativeFocusIn() noexcept override { ++focusIns; }
};

// Objects to every end of the session, so that a suite runs on: the end
// itself (which never returns) belongs in child processes.
struct RecordingPlatform : vcl::driver::PlatformEvents {
  int endSessionQueries = 0;
  bool NativeQueryEndSession() noexcept override {
    ++endSessionQueries;
    return false;
  }
  [[noreturn]] void NativeEndSession() noexcept override { std::abort(); }
};

}  // namespace seam_test
