#include "vcl/win32/error_box.h"

#include "vcl/win32/modal.h"
#include "vcl/win32/text.h"

namespace vcl::win32 {

void ShowErrorBox(HWND owner, const std::string& caption, const std::string& text) {
  ModalScope scope(owner);
  // Without an owner the box still keeps every window of the program from input.
  const UINT style = MB_OK | MB_ICONERROR | (owner == nullptr ? MB_TASKMODAL : 0);
  ::MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), style);
}

}  // namespace vcl::win32
