#pragma once
// An error box as the core lays it out, for the suites that show one on a
// backend without the core.
#include <string>

#include "vcl/display_rules.h"
#include "vcl/driver/platform.h"

namespace test_support {

inline vcl::driver::ErrorBoxContent ErrorBox(const std::string& caption, const std::string& message,
                                             vcl::driver::WindowPeer* owner = nullptr) {
  vcl::driver::ErrorBoxContent box;
  box.caption = caption;
  box.message = message;
  box.button = "OK";
  box.copyText = vcl::ErrorBoxCopyText(caption, message, box.button);
  box.owner = owner;
  return box;
}

// The same, its message laid out as the core lays it out on `platform`
// (a word too wide for a line cut into lines).
inline vcl::driver::ErrorBoxContent LaidOutErrorBox(vcl::driver::Platform& platform, const std::string& caption,
                                                    const std::string& message,
                                                    vcl::driver::WindowPeer* owner = nullptr) {
  vcl::driver::ErrorBoxContent box = ErrorBox(caption, message, owner);
  box.message = vcl::ErrorBoxShownMessage(message, platform.WorkArea(owner), *platform.MeasureErrorBox(box));
  return box;
}

}  // namespace test_support
