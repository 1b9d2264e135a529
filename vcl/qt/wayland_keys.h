#pragma once
// The keys a Wayland compositor sends to a window of ours that has gone.
//
// The compositor moves the keyboard to the next window only once it has
// read that the window with the keyboard went; every key it sends
// meanwhile is for the surface that is gone, and Qt, which destroyed that
// surface already, drops it (the Space that opens the next dialog, typed
// right after the Enter that closed this one). So the program keeps a
// keyboard of its own beside Qt's, on Qt's connection and event queue,
// which gets the same events in the same order, and gives each key that
// arrives while Qt's keyboard is nowhere to the window that takes over.
//
// Qt's connection is public from Qt 6.5 on (its Wayland native interface);
// before that, and off Wayland, these only hide the window.
class QWidget;
class QWindow;

namespace vcl::qt {

// Starts the keyboard beside Qt's, once, on Wayland. Called when a window
// is activated and when a dialog is made, so that the keyboard knows where
// Qt's is before the first dialog can go.
void WatchWaylandKeys();

// Hides `going`. If it has the keyboard, what the compositor still sends it
// goes to `heir` until the keyboard has arrived elsewhere.
void HideKeepingWaylandKeys(QWidget& going, QWindow* heir);

}  // namespace vcl::qt
