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

xcb_atom_t Atom(xcb_connection_t* c, const char* name, bool onlyIfExists) {
  const auto length = static_cast<std::uint16_t>(std::char_traits<char>::length(name));
  auto reply = Take(xcb_intern_atom_reply(c, xcb_intern_atom(c, onlyIfExists, length, name), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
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
bool ManagerAnswersRequests(xcb_connection_t* c, xcb_window_t root, xcb_atom_t request) {
  const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK", true);
  const xcb_atom_t supported = Atom(c, "_NET_SUPPORTED", true);
  if (check == XCB_ATOM_NONE || supported == XCB_ATOM_NONE) return false;
  const auto wm = SingleWindow(c, root, check);
  if (!wm || SingleWindow(c, *wm, check) != wm) return false;
  auto reply = Property(c, root, supported, XCB_ATOM_ATOM, 4096);
  if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  for (std::uint32_t i = 0; i < reply->value_len; ++i) {
    if (atoms[i] == request) return true;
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

  const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS", true);
  const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS", false);
  if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE) return std::nullopt;
  if (!ManagerAnswersRequests(c, root, request)) return std::nullopt;

  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = win;
  message.type = request;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);

  // A manager that lists the request answers within a few milliseconds; the
  // limit only keeps a stuck one from holding up the start.
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(250);
  do {
    auto reply = Property(c, win, extents, XCB_ATOM_CARDINAL, 4);
    if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 && reply->value_len == 4) {
      const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
      // Left, right, top, bottom, in the screen's own pixels.
      const qreal ratio = window.windowHandle() ? window.windowHandle()->devicePixelRatio() : 1.0;
      auto dip = [ratio](std::uint32_t px) { return static_cast<int>(std::lround(px / ratio)); };
      return QMargins(dip(v[0]), dip(v[2]), dip(v[1]), dip(v[3]));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (Clock::now() < deadline);
  return std::nullopt;
}

#else

std::optional<QMargins> RequestFrameExtents(QWidget&) { return std::nullopt; }

#endif

}  // namespace vcl::qt
