#pragma once
// The end of the process.
#include <functional>

namespace vcl {

// Registers a release of the program's module-level state; Halt runs them,
// the last registered first.
void AddExitProc(std::function<void()> procedure);

// Ends the process at once, also from inside a handler (it never returns
// there): destroys the application's windows, runs the exit procedures,
// releases the native platform, exits with `exitCode`.
[[noreturn]] void Halt(int exitCode = 0);

}  // namespace vcl
