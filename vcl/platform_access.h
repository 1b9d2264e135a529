#pragma once
// The one native platform of the process.
#include <memory>

#include "vcl/driver/platform.h"

namespace vcl {

// Made on first use by the backend the program is linked with
// (driver::CreatePlatform()).
driver::Platform& ThePlatform();

// Whether ThePlatform() has been made yet.
bool PlatformCreatedForTests();

// Puts `platform` (a recording fake) in place of the current one. Whoever
// installs one is responsible for no peer of the old one being alive.
void InstallPlatformForTests(std::unique_ptr<driver::Platform> platform);

}  // namespace vcl
