#include "vcl/dialogs.h"

#include "vcl/platform_access.h"

namespace vcl {

namespace {
constexpr int kInputBoxMaxLength = 255;
}

std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultText) {
  auto typed = ThePlatform().InputQuery(caption, prompt, defaultText, kInputBoxMaxLength);
  return typed ? *typed : defaultText;
}

}  // namespace vcl
