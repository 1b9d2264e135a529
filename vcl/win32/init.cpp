// The Windows backend's factories: the one place that names the Win32 platform.
#include "vcl/win32/platform.h"

std::unique_ptr<vcl::driver::Platform> vcl::driver::CreatePlatform() {
  return std::make_unique<vcl::win32::Win32Platform>();
}
