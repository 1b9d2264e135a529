// A step of the build: reads min_max.layout into TForm1 exactly as the
// program's start does, with no native window, so that a mistake in the
// layout fails the build with its file and line instead of the start.
#include <cstdio>
#include <memory>

#include "vcl/forms.h"
#include "window/min_max.h"

namespace vcl::driver {
// Reading a layout makes nothing native; a platform is never asked for.
std::unique_ptr<Platform> CreatePlatform() { return nullptr; }
}  // namespace vcl::driver

int main(int argc, char** argv) {
  const char* shownPath = argc > 1 ? argv[1] : "min_max.layout";
  try {
    vcl::Application->CreateForm(Form1);
  } catch (const vcl::ELayoutError& e) {
    std::fprintf(stderr, "%s:%d: error: %s\n", shownPath, e.Line(), e.What().c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: error: %s\n", shownPath, e.what());
    return 1;
  }
  return 0;
}
