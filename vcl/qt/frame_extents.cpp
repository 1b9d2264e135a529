#include "vcl/qt/frame_extents.h"

#include <QGuiApplication>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <thread>

#ifdef MIN_MAX_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#endif

namespace vcl::qt {
namespace {
QMargins g_lastFrame;
}  // namespace

QMargins LastKnownFrame() { return g_lastFrame; }
void RememberFrame(const QMargins& frame) { g_lastFrame = frame; }

#ifdef MIN_MAX_HAVE_XCB
namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> Take(T* reply) {
  return Reply<T>(reply, &std::free);
}

struct Atoms {
  xcb_atom_t check = XCB_ATOM_NONE;      // _NET_SUPPORTING_WM_CHECK
  xcb_atom_t supported = XCB_ATOM_NONE;  // _NET_SUPPORTED
  xcb_atom_t request = XCB_ATOM_NONE;    // _NET_REQUEST_FRAME_EXTENTS
  xcb_atom_t extents = XCB_ATOM_NONE;    // _NET_FRAME_EXTENTS
};

// All four in one round trip; an atom nobody has made yet means no window
// manager of the kind we ask ever ran on this display.
Atoms InternAtoms(xcb_connection_t* c) {
  constexpr const char* kNames[] = {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                                    "_NET_FRAME_EXTENTS"};
  xcb_intern_atom_cookie_t cookies[4];
  for (int i = 0; i < 4; ++i) {
    cookies[i] = xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(kNames[i])), kNames[i]);
  }
  xcb_atom_t atoms[4];
  for (int i = 0; i < 4; ++i) {
    auto reply = Take(xcb_intern_atom_reply(c, cookies[i], nullptr));
    atoms[i] = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }
  return {atoms[0], atoms[1], atoms[2], atoms[3]};
}

Reply<xcb_get_property_reply_t> Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property,
                                         xcb_atom_t type, std::uint32_t longs) {
  return Take(xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, longs), nullptr));
}

std::optional<xcb_window_t> SingleWindow(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
  auto reply = Property(c, w, property, XCB_ATOM_WINDOW, 1);
  if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 || reply->value_len != 1) {
    return std::nullopt;
  }
  return *static_cast<xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// A window manager runs and says it answers frame-extent requests. The
// check window guards against the properties a departed manager left behind.
bool ManagerAnswersRequests(xcb_connection_t* c, xcb_window_t root, const Atoms& atoms) {
  if (atoms.check == XCB_ATOM_NONE || atoms.supported == XCB_ATOM_NONE || atoms.request == XCB_ATOM_NONE ||
      atoms.extents == XCB_ATOM_NONE) {
    return false;
  }
  const auto wm = SingleWindow(c, root, atoms.check);
  if (!wm || SingleWindow(c, *wm, atoms.check) != wm) return false;
  auto reply = Property(c, root, atoms.supported, XCB_ATOM_ATOM, 4096);
  if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) return false;
  const auto* listed = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  for (std::uint32_t i = 0; i < reply->value_len; ++i) {
    if (listed[i] == atoms.request) return true;
  }
  return false;
}

}  // namespace

std::optional<QMargins> RequestFrameExtents(QWidget& window) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
  if (c == nullptr) return std::nullopt;

  const auto win = static_cast<xcb_window_t>(window.winId());
  auto tree = Take(xcb_query_tree_reply(c, xcb_query_tree(c, win), nullptr));
  if (!tree) return std::nullopt;
  const xcb_window_t root = tree->root;

  // Atoms live as long as the X server; the program talks to one.
  static const Atoms atoms = InternAtoms(c);
  if (!ManagerAnswersRequests(c, root, atoms)) return std::nullopt;

  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = win;
  message.type = atoms.request;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);

  // A manager that lists the request answers within a few milliseconds; the
  // limit only keeps a stuck one from holding up the start.
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(250);
  do {
    auto reply = Property(c, win, atoms.extents, XCB_ATOM_CARDINAL, 4);
    if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 && reply->value_len == 4) {
      const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
      // Left, right, top, bottom, in the screen's own pixels.
      const qreal ratio = window.windowHandle() ? window.windowHandle()->devicePixelRatio() : 1.0;
      auto dip = [ratio](std::uint32_t px) { return static_cast<int>(std::lround(px / ratio)); };
      return QMargins(dip(v[0]), dip(v[2]), dip(v[1]), dip(v[3]));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  } while (Clock::now() < deadline);
  return std::nullopt;
}

#else

std::optional<QMargins> RequestFrameExtents(QWidget&) { return std::nullopt; }

#endif

}  // namespace vcl::qt
