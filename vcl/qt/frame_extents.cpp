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

std::optional<QMargins> RequestFrameExtents(QWidget& window) { return FrameExtentsRequest::Send(window).Answer(); }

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

  bool Complete() const {
    return check != XCB_ATOM_NONE && supported != XCB_ATOM_NONE && request != XCB_ATOM_NONE &&
           extents != XCB_ATOM_NONE;
  }
};

constexpr const char* kAtomNames[] = {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                                      "_NET_FRAME_EXTENTS"};

xcb_connection_t* Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_get_property_cookie_t AskProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                                      std::uint32_t longs) {
  return xcb_get_property(c, 0, w, property, type, 0, longs);
}

std::optional<xcb_window_t> SingleWindow(Reply<xcb_get_property_reply_t> reply) {
  if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 || reply->value_len != 1) {
    return std::nullopt;
  }
  return *static_cast<xcb_window_t*>(xcb_get_property_value(reply.get()));
}

bool Lists(const Reply<xcb_get_property_reply_t>& reply, xcb_atom_t atom) {
  if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) return false;
  const auto* listed = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  for (std::uint32_t i = 0; i < reply->value_len; ++i) {
    if (listed[i] == atom) return true;
  }
  return false;
}

// The window's root and the four atoms, in one round trip; the atoms live
// as long as the X server, and the program talks to one. An atom nobody has
// made yet means no window manager of the kind we ask ever ran here.
std::optional<xcb_window_t> RootAndAtoms(xcb_connection_t* c, xcb_window_t win, Atoms& atoms) {
  static Atoms known;
  const auto tree = xcb_query_tree(c, win);
  xcb_intern_atom_cookie_t cookies[4];
  if (!known.Complete()) {
    for (int i = 0; i < 4; ++i) {
      cookies[i] = xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(kAtomNames[i])), kAtomNames[i]);
    }
  }
  auto treeReply = Take(xcb_query_tree_reply(c, tree, nullptr));
  if (!known.Complete()) {
    xcb_atom_t got[4];
    for (int i = 0; i < 4; ++i) {
      auto reply = Take(xcb_intern_atom_reply(c, cookies[i], nullptr));
      got[i] = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
    // Kept only once all four exist: a manager may start after us.
    const Atoms fresh{got[0], got[1], got[2], got[3]};
    if (fresh.Complete()) known = fresh;
    atoms = fresh;
  } else {
    atoms = known;
  }
  if (!treeReply) return std::nullopt;
  return treeReply->root;
}

// A window manager runs and says it answers frame-extent requests. The
// check window, which must name itself, guards against the properties a
// departed manager left behind.
bool ManagerAnswersRequests(xcb_connection_t* c, xcb_window_t root, const Atoms& atoms) {
  if (!atoms.Complete()) return false;
  const auto checkCookie = AskProperty(c, root, atoms.check, XCB_ATOM_WINDOW, 1);
  const auto supportedCookie = AskProperty(c, root, atoms.supported, XCB_ATOM_ATOM, 4096);
  const auto wm = SingleWindow(Take(xcb_get_property_reply(c, checkCookie, nullptr)));
  auto supported = Take(xcb_get_property_reply(c, supportedCookie, nullptr));
  if (!wm || !Lists(supported, atoms.request)) return false;
  return SingleWindow(Take(xcb_get_property_reply(c, AskProperty(c, *wm, atoms.check, XCB_ATOM_WINDOW, 1),
                                                  nullptr))) == wm;
}

// _NET_FRAME_EXTENTS of the window now: left, right, top, bottom, in the
// screen's own pixels.
std::optional<QMargins> ReadExtents(xcb_connection_t* c, QWidget& window, xcb_atom_t extents) {
  const auto win = static_cast<xcb_window_t>(window.winId());
  auto reply = Take(xcb_get_property_reply(c, AskProperty(c, win, extents, XCB_ATOM_CARDINAL, 4), nullptr));
  if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 || reply->value_len != 4) return std::nullopt;
  const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  const qreal ratio = window.windowHandle() ? window.windowHandle()->devicePixelRatio() : 1.0;
  auto dip = [ratio](std::uint32_t px) { return static_cast<int>(std::lround(px / ratio)); };
  return QMargins(dip(v[0]), dip(v[2]), dip(v[1]), dip(v[3]));
}

}  // namespace

FrameExtentsRequest FrameExtentsRequest::Send(QWidget& window) {
  FrameExtentsRequest request;
  xcb_connection_t* c = Connection();
  if (c == nullptr) return request;

  const auto win = static_cast<xcb_window_t>(window.winId());
  Atoms atoms;
  const std::optional<xcb_window_t> root = RootAndAtoms(c, win, atoms);
  if (!root || !ManagerAnswersRequests(c, *root, atoms)) return request;

  // An answer to an earlier question (asked before the window's size
  // hints changed) must not pass for the answer to this one.
  xcb_delete_property(c, win, atoms.extents);
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = win;
  message.type = atoms.request;
  xcb_send_event(c, 0, *root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
  request.window_ = &window;
  request.extentsAtom_ = atoms.extents;
  return request;
}

std::optional<QMargins> FrameExtentsRequest::Answer() {
  const auto extents = static_cast<xcb_atom_t>(extentsAtom_);
  extentsAtom_ = 0;
  xcb_connection_t* c = Connection();
  if (extents == XCB_ATOM_NONE || c == nullptr || !window_) return std::nullopt;

  // A manager that lists the request answers within a few milliseconds; the
  // limit only keeps a stuck one from holding up the start.
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(250);
  do {
    if (std::optional<QMargins> frame = ReadExtents(c, *window_, extents)) return frame;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  } while (Clock::now() < deadline);
  return std::nullopt;
}

std::optional<QMargins> CurrentFrameExtents(QWidget& window) {
  xcb_connection_t* c = Connection();
  if (c == nullptr) return std::nullopt;
  Atoms atoms;
  if (!RootAndAtoms(c, static_cast<xcb_window_t>(window.winId()), atoms) || atoms.extents == XCB_ATOM_NONE)
    return std::nullopt;
  return ReadExtents(c, window, atoms.extents);
}

#else

FrameExtentsRequest FrameExtentsRequest::Send(QWidget&) { return {}; }
std::optional<QMargins> FrameExtentsRequest::Answer() { return std::nullopt; }
std::optional<QMargins> CurrentFrameExtents(QWidget&) { return std::nullopt; }

#endif

}  // namespace vcl::qt
