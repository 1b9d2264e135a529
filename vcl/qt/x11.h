#pragma once
// What the backend says to the X server itself, where Qt has no public API:
// the connection Qt talks over, and the atoms the backend names beyond the
// predefined ones. Each atom is a round trip to the server the first time;
// they are all asked for at once at the start, and the answers are in by
// the time the first window needs one.
#ifdef MIN_MAX_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace vcl::qt::x11 {

// Asks the server for every atom below that is not known yet, without
// waiting for the answers. Nothing where the display is no X11 one.
void PrefetchAtoms();

#ifdef MIN_MAX_HAVE_XCB

// Qt's connection to the X server; null where the display is no X11 one.
xcb_connection_t* Connection();

enum class Atom {
  Utf8String,              // UTF8_STRING
  NetWmName,               // _NET_WM_NAME
  NetWmIconName,           // _NET_WM_ICON_NAME
  NetFrameExtents,         // _NET_FRAME_EXTENTS
  // Made by a window manager of the EWMH kind: looked up only if they
  // exist, since one that does not means no such manager ever ran on this
  // server. Asked for again while they are missing: a manager may start
  // after us.
  NetSupportingWmCheck,    // _NET_SUPPORTING_WM_CHECK
  NetSupported,            // _NET_SUPPORTED
  NetRequestFrameExtents,  // _NET_REQUEST_FRAME_EXTENTS
};

// The atom, waiting for the server's answer if it has not come yet;
// XCB_ATOM_NONE for one looked up only if it exists that does not, or
// where the display is no X11 one.
xcb_atom_t AtomOf(Atom atom);

#endif

}  // namespace vcl::qt::x11
