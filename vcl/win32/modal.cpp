#include "vcl/win32/modal.h"

namespace vcl::win32 {

bool QuitPending() {
  MSG msg;
  return ::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

}  // namespace vcl::win32
