#pragma once
// A Wayland compositor that goes away under the program.
//
// Qt ends the program itself once its connection to the compositor breaks
// (it says so on stderr first: "The Wayland connection broke. Did the
// Wayland compositor die?"), with the code 1 up to Qt 6.7 and 255 from
// Qt 6.8 on. The program ends with 1 whatever the Qt: that the display went
// away is a failure of the session, not a crash.

namespace vcl::qt {

// Once the application stands: on native Wayland, Qt's last word on a
// broken connection still goes to stderr, and the program then ends with 1.
// Elsewhere, nothing.
void EndWithOneWhenCompositorGoes();

}  // namespace vcl::qt
