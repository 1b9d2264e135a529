#pragma once
// The keys a Wayland compositor sends to a window of ours that has gone.
//
// The compositor moves the keyboard to the next window only once it has
// seen the window with the keyboard go; every key it sends meanwhile is for
// the surface that is gone, and Qt, which destroyed that surface already,
// drops it (the Space that opens the next dialog, the Tab after the last
// one). So the program keeps a keyboard of its own beside Qt's, which gets
// the same events in the same order, and gives each key that arrives while
// Qt's keyboard is nowhere to the window that takes over, translated as Qt
// translates its own.
class QWidget;
class QWindow;

namespace vcl::qt {

// Starts the keyboard beside Qt's, once, on Wayland; elsewhere nothing.
void WatchWaylandKeys();

// Hides `going`. If it has the keyboard, what the compositor still sends it
// goes to `heir` until the keyboard has arrived elsewhere.
void HideKeepingWaylandKeys(QWidget& going, QWindow* heir);

}  // namespace vcl::qt
