#include "vcl/qt/x11.h"

#ifdef MIN_MAX_HAVE_XCB
#include <QGuiApplication>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#endif

namespace vcl::qt::x11 {

#ifdef MIN_MAX_HAVE_XCB
namespace {

struct Entry {
  const char* name;
  bool onlyIfExists;
  xcb_atom_t value = XCB_ATOM_NONE;
  bool asked = false;  // a request is on its way, its answer not yet taken
  xcb_intern_atom_cookie_t cookie{};
};

// In the order of Atom.
std::array<Entry, 7>& Entries() {
  static std::array<Entry, 7> entries{{
      {"UTF8_STRING", false},
      {"_NET_WM_NAME", false},
      {"_NET_WM_ICON_NAME", false},
      {"_NET_FRAME_EXTENTS", false},
      {"_NET_SUPPORTING_WM_CHECK", true},
      {"_NET_SUPPORTED", true},
      {"_NET_REQUEST_FRAME_EXTENTS", true},
  }};
  return entries;
}

void Ask(xcb_connection_t* c, Entry& e) {
  e.cookie = xcb_intern_atom(c, e.onlyIfExists ? 1 : 0, static_cast<std::uint16_t>(std::strlen(e.name)), e.name);
  e.asked = true;
}

}  // namespace

xcb_connection_t* Connection() {
  if (qApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

void PrefetchAtoms() {
  xcb_connection_t* c = Connection();
  if (c == nullptr) return;
  for (Entry& e : Entries())
    if (e.value == XCB_ATOM_NONE && !e.asked) Ask(c, e);
  xcb_flush(c);
}

xcb_atom_t AtomOf(Atom atom) {
  Entry& e = Entries()[static_cast<std::size_t>(atom)];
  if (e.value != XCB_ATOM_NONE) return e.value;
  xcb_connection_t* c = Connection();
  if (c == nullptr) return XCB_ATOM_NONE;
  if (!e.asked) Ask(c, e);
  e.asked = false;
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, e.cookie, nullptr);
  if (reply != nullptr) e.value = reply->atom;
  std::free(reply);
  return e.value;
}

#else

void PrefetchAtoms() {}

#endif

}  // namespace vcl::qt::x11
