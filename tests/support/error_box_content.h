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

}  // namespace test_support
