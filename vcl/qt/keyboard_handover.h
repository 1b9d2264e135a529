#pragma once
// A window that goes while it has the keyboard hands it on first.
//
// On X11, when the window that has the keyboard unmaps, the keyboard falls
// back to the root window until the window manager gives it to the next
// window, and what is typed meanwhile reaches nobody (a Tab lost after the
// last dialog puts "Koniec" where "Oblicz" was meant). So the keyboard is
// first given to the window that will have it next, and the window goes
// once the server says it has moved; whatever is typed meanwhile waits and
// then goes where it belongs.
//
// Wayland has no such hand-over a client may make: the compositor moves the
// keyboard when the window has gone, and Qt drops the keys that arrive for
// a surface it has destroyed already; vcl/qt/wayland_keys.h catches them.
// (Unmapping first while keeping the surface would close the gap too, but
// Qt then acknowledges configurations the compositor dropped with the
// unmap, a protocol error that ends the program.)
class QWidget;

namespace vcl::qt {

// A window that will go while the program goes on (a dialog) is made:
// what the hand-over needs is made ready before the keyboard can be there.
void PrepareKeyboardHandOvers();

// Hides `going`; on X11 first hands the keyboard to `next` if `going` has
// it and `next` is shown; on Wayland the keys sent to `going` after it has
// gone go to `next`.
void HideHandingKeyboardOn(QWidget& going, QWidget* next);

}  // namespace vcl::qt
