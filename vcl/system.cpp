#include "vcl/system.h"

#include <cstdlib>
#include <vector>

#include "vcl/forms.h"
#include "vcl/platform_access.h"

namespace vcl {

namespace {
std::vector<std::function<void()>>& ExitProcedures() {
  static std::vector<std::function<void()>> procedures;
  return procedures;
}
bool halting = false;
}  // namespace

void AddExitProc(std::function<void()> procedure) { ExitProcedures().push_back(std::move(procedure)); }

void Halt(int exitCode) {
  // A Halt from inside the teardown goes straight to the exit.
  if (!halting) {
    halting = true;
    try {
      if (Application != nullptr) Application->DestroyComponents();
    } catch (...) {
    }
    auto& procedures = ExitProcedures();
    while (!procedures.empty()) {
      const std::function<void()> last = std::move(procedures.back());
      procedures.pop_back();
      try {
        if (last) last();
      } catch (...) {
      }
    }
    if (Application != nullptr && Application->Initialized()) ThePlatform().Shutdown();
  }
  ThePlatform().EndProcess(exitCode);
  std::abort();  // a backend whose exit came back
}

}  // namespace vcl
