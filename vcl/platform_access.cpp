#include "vcl/platform_access.h"

namespace vcl {

namespace {
// Never destroyed. The platform goes in Halt, while the toolkit under it is
// still whole; a destructor run at exit would take it down a second time,
// after the toolkit's own statics: when the toolkit ends the process itself
// (its display connection broke), that crashed the program.
std::unique_ptr<driver::Platform>& Slot() {
  static auto* platform = new std::unique_ptr<driver::Platform>;
  return *platform;
}
}  // namespace

driver::Platform& ThePlatform() {
  auto& platform = Slot();
  if (platform == nullptr) platform = driver::CreatePlatform();
  return *platform;
}

bool PlatformCreatedForTests() { return Slot() != nullptr; }

void InstallPlatformForTests(std::unique_ptr<driver::Platform> platform) { Slot() = std::move(platform); }

}  // namespace vcl
