#pragma once
// A window that goes while it has the keyboard hands it on first.
//
// The window system keeps sending keys to the window it believes has the
// keyboard until it has processed that the window went. On Wayland, Qt
// drops every key that arrives for a surface it has destroyed already, so
// the keys typed in that moment (the Space that opens the next dialog, the
// Tab after the last one) were lost; on X11, the keyboard returns to the
// root window until the window manager gives it to the next window, and
// what is typed meanwhile reaches nobody. So the keyboard is first moved to
// the window that will have it next, and only once the window system says
// it has moved (or has ignored the request for a while) does the window go.
// Whatever is typed meanwhile waits and then goes where it belongs.
class QWidget;

namespace vcl::qt {

// Hides `going`; first hands the keyboard to `next` if `going` has it and
// `next` is shown.
void HideHandingKeyboardOn(QWidget& going, QWidget* next);

}  // namespace vcl::qt
