#pragma once
// The names screen readers announce: set on a window's client object
// through the accessibility property service (oleacc), which every
// reader that asks the window's accessible object hears.
//
// COM and the service cost a start-up nothing until a client asks for an
// accessible object of the program (WM_GETOBJECT): the names of the
// program's windows wait until then and are all given at that moment,
// before the client can read any of them.
#include <windows.h>

#include <string>

namespace vcl::win32 {

// Releases the service and COM, if they were started.
void EndAccessibility();

// Sets (or, for an empty name, removes) the accessible name of `hwnd` now,
// starting the service if need be. False when the service is missing or
// refuses.
bool SetAccessibleName(HWND hwnd, const std::string& name);

// The name of `hwnd` for when a client asks: given at once if a client has
// asked already, kept until then otherwise. An empty name removes it.
void NameForClients(HWND hwnd, const std::string& name);
// `hwnd` goes: a name it was given or still waits for goes with it.
void ForgetName(HWND hwnd);

// A window of the program has received WM_GETOBJECT: every waiting name is
// given now.
void ClientAsks();

// Whether a client has asked since the start, and whether the name of
// `hwnd` still waits for one.
bool ClientHasAskedForTests();
bool NameWaitsForClientForTests(HWND hwnd);

}  // namespace vcl::win32
