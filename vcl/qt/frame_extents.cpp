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
#include <utility>

#include "vcl/qt/x11.h"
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

// An atom of a window manager's that nobody has made yet means no manager
// of the kind we ask ever ran here.
Atoms FrameAtoms() {
  using x11::Atom;
  return {x11::AtomOf(Atom::NetSupportingWmCheck), x11::AtomOf(Atom::NetSupported),
          x11::AtomOf(Atom::NetRequestFrameExtents), x11::AtomOf(Atom::NetFrameExtents)};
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

// The root window of the window's screen: where the server has one screen,
// as nearly every one has, it is known without asking.
std::optional<xcb_window_t> RootOf(xcb_connection_t* c, xcb_window_t win) {
  const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  if (screens.rem == 1) return screens.data->root;
  auto tree = Take(xcb_query_tree_reply(c, xcb_query_tree(c, win), nullptr));
  if (!tree) return std::nullopt;
  return tree->root;
}

xcb_get_property_cookie_t AskExtents(xcb_connection_t* c, QWidget& window, xcb_atom_t extents) {
  return AskProperty(c, static_cast<xcb_window_t>(window.winId()), extents, XCB_ATOM_CARDINAL, 4);
}

// _NET_FRAME_EXTENTS of the window as asked with AskExtents: left, right,
// top, bottom, in the screen's own pixels.
std::optional<QMargins> ReadExtents(xcb_connection_t* c, QWidget& window, xcb_get_property_cookie_t asked) {
  auto reply = Take(xcb_get_property_reply(c, asked, nullptr));
  if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 || reply->value_len != 4) return std::nullopt;
  const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  const qreal ratio = window.windowHandle() ? window.windowHandle()->devicePixelRatio() : 1.0;
  // Rounded up: a frame told a fraction of a pixel too narrow would put a
  // window cut to its screen that fraction past the screen's edge.
  auto dip = [ratio](std::uint32_t px) { return static_cast<int>(std::ceil(px / ratio - 1e-9)); };
  return QMargins(dip(v[0]), dip(v[2]), dip(v[1]), dip(v[3]));
}

}  // namespace

FrameExtentsRequest FrameExtentsRequest::Send(QWidget& window) {
  FrameExtentsRequest request;
  xcb_connection_t* c = x11::Connection();
  if (c == nullptr) return request;

  const auto win = static_cast<xcb_window_t>(window.winId());
  const Atoms atoms = FrameAtoms();
  if (!atoms.Complete()) return request;
  const std::optional<xcb_window_t> root = RootOf(c, win);
  if (!root) return request;
  // Whether a manager runs that answers is looked at once the answer is
  // needed: the server's answers are in by then.
  request.checkSequence_ = AskProperty(c, *root, atoms.check, XCB_ATOM_WINDOW, 1).sequence;
  request.supportedSequence_ = AskProperty(c, *root, atoms.supported, XCB_ATOM_ATOM, 4096).sequence;
  request.managerAsked_ = true;
  request.checkAtom_ = atoms.check;
  request.requestAtom_ = atoms.request;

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

FrameExtentsRequest::FrameExtentsRequest(FrameExtentsRequest&& other) noexcept { *this = std::move(other); }

FrameExtentsRequest& FrameExtentsRequest::operator=(FrameExtentsRequest&& other) noexcept {
  if (this == &other) return *this;
  Drop();
  window_ = other.window_;
  extentsAtom_ = std::exchange(other.extentsAtom_, 0);
  checkAtom_ = other.checkAtom_;
  requestAtom_ = other.requestAtom_;
  managerAsked_ = std::exchange(other.managerAsked_, false);
  checkSequence_ = other.checkSequence_;
  supportedSequence_ = other.supportedSequence_;
  return *this;
}

FrameExtentsRequest::~FrameExtentsRequest() { Drop(); }

void FrameExtentsRequest::Drop() noexcept {
  if (!std::exchange(managerAsked_, false)) return;
  if (xcb_connection_t* c = x11::Connection()) {
    xcb_discard_reply(c, checkSequence_);
    xcb_discard_reply(c, supportedSequence_);
  }
}

std::optional<QMargins> FrameExtentsRequest::Answer() {
  const auto extents = static_cast<xcb_atom_t>(extentsAtom_);
  extentsAtom_ = 0;
  xcb_connection_t* c = x11::Connection();
  if (extents == XCB_ATOM_NONE || c == nullptr || !window_ || !managerAsked_) {
    Drop();
    return std::nullopt;
  }
  managerAsked_ = false;

  // A window manager runs and says it answers frame-extent requests. The
  // check window, which must name itself, guards against the properties a
  // departed manager left behind; it is asked together with the first
  // look at the answer.
  const auto wm = SingleWindow(Take(xcb_get_property_reply(c, {checkSequence_}, nullptr)));
  const auto supported = Take(xcb_get_property_reply(c, {supportedSequence_}, nullptr));
  if (!wm || !Lists(supported, requestAtom_)) return std::nullopt;
  const auto selfCheck = AskProperty(c, *wm, checkAtom_, XCB_ATOM_WINDOW, 1);
  auto look = AskExtents(c, *window_, extents);
  if (SingleWindow(Take(xcb_get_property_reply(c, selfCheck, nullptr))) != wm) {
    xcb_discard_reply(c, look.sequence);
    return std::nullopt;
  }

  // A manager that lists the request answers within a few milliseconds; the
  // limit only keeps a stuck one from holding up the start.
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(250);
  for (;;) {
    if (std::optional<QMargins> frame = ReadExtents(c, *window_, look)) return frame;
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    look = AskExtents(c, *window_, extents);
  }
}

std::optional<QMargins> CurrentFrameExtents(QWidget& window) {
  xcb_connection_t* c = x11::Connection();
  if (c == nullptr) return std::nullopt;
  const xcb_atom_t extents = x11::AtomOf(x11::Atom::NetFrameExtents);
  if (extents == XCB_ATOM_NONE) return std::nullopt;
  return ReadExtents(c, window, AskExtents(c, window, extents));
}

#else

FrameExtentsRequest::FrameExtentsRequest(FrameExtentsRequest&&) noexcept = default;
FrameExtentsRequest& FrameExtentsRequest::operator=(FrameExtentsRequest&&) noexcept = default;
FrameExtentsRequest::~FrameExtentsRequest() = default;
void FrameExtentsRequest::Drop() noexcept {}
FrameExtentsRequest FrameExtentsRequest::Send(QWidget&) { return {}; }
std::optional<QMargins> FrameExtentsRequest::Answer() { return std::nullopt; }
std::optional<QMargins> CurrentFrameExtents(QWidget&) { return std::nullopt; }

#endif

}  // namespace vcl::qt
