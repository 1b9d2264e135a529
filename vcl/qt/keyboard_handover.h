#pragma once
// A window that goes while the keyboard is on its way to it, or still there.
//
// The window system keeps sending keys to the window it believes has the
// keyboard until it has seen that window go. On X11 those keys still name
// the window, which exists until it is destroyed, and the modal hold hands
// them on (vcl/qt/modal_loop.h). On Wayland Qt drops them, because it has
// destroyed the window's surface already, and a client cannot move the
// keyboard on before that: vcl/qt/wayland_keys.h catches them. (Unmapping
// first while keeping the surface would close the gap too, but Qt then
// acknowledges configurations the compositor dropped with the unmap, a
// protocol error that ends the program; giving the keyboard to the next
// window before unmapping, on X11, races the window manager, which may then
// give it to nobody.)
class QWidget;

namespace vcl::qt {

// A window that will go while the program goes on (a dialog) is made: what
// catching its late keys needs is made ready before the keyboard can be
// there.
void PrepareKeyboardHandOvers();

// Hides `going`; the keys sent to it after it has gone go to `next`.
void HideHandingKeyboardOn(QWidget& going, QWidget* next);

}  // namespace vcl::qt
