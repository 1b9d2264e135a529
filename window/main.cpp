// The program's start: the application, its window from the stored layout,
// the message loop, and the end.
#include <cstdio>
#include <exception>

#include "vcl/forms.h"
#include "vcl/system.h"
#include "window/min_max.h"

using vcl::Application;

int main() {
  try {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
  } catch (const std::exception& e) {
    // Only a broken build gets here (a stored layout that does not read,
    // a platform that cannot start): say so where it can be seen.
    std::fprintf(stderr, "min_max: %s\n", e.what());
    if (Application->Initialized()) Application->ShowException(std::current_exception());
    vcl::Halt(1);
  }
  vcl::Halt();
}
