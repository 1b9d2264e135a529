#include "vcl/dialogs.h"

#include "vcl/forms.h"
#include "vcl/platform_access.h"
#include "vcl/sysutils.h"

namespace vcl {

namespace {
constexpr int kInputBoxMaxLength = 255;
}

std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultText) {
  const auto ending = [] { return Application != nullptr && Application->Terminated(); };
  // No dialog opens on the way out, and one taken down by the application's
  // end answers nothing at all.
  if (ending()) throw EAbort();
  const driver::InputAnswer answer = ThePlatform().InputQuery(caption, prompt, defaultText, kInputBoxMaxLength);
  if (answer.end == driver::ModalEnd::ApplicationEnding || ending()) throw EAbort();
  return answer.confirmed ? answer.text : defaultText;
}

}  // namespace vcl
