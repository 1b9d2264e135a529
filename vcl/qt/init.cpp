// The Linux backend's factories: the one place that names the Qt platform.
#include "vcl/qt/platform.h"

std::unique_ptr<vcl::driver::Platform> vcl::driver::CreatePlatform() {
  return std::make_unique<vcl::qt::QtPlatform>();
}
