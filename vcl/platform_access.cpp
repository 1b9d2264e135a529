#include "vcl/platform_access.h"

namespace vcl {

namespace {
std::unique_ptr<driver::Platform>& Slot() {
  static std::unique_ptr<driver::Platform> platform;
  return platform;
}
}  // namespace

driver::Platform& ThePlatform() {
  auto& platform = Slot();
  if (platform == nullptr) platform = driver::CreatePlatform();
  return *platform;
}

bool PlatformCreated() { return Slot() != nullptr; }

void InstallPlatform(std::unique_ptr<driver::Platform> platform) { Slot() = std::move(platform); }

}  // namespace vcl
