#include "vcl/qt/keyboard_handover.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <functional>

#include "vcl/qt/modal_loop.h"

#ifdef MIN_MAX_HAVE_XCB
#include <xcb/xcb.h>
#endif
#ifdef MIN_MAX_HAVE_WAYLAND_CLIENT
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>
#endif

namespace vcl::qt {
namespace {

// How long a window system that ignores the request holds the window up.
constexpr int kLongestWaitMs = 1000;

// Processes events (input waits meanwhile) until `done` holds, or for the
// longest wait.
void WaitUntil(const std::function<bool()>& done) {
  if (done()) return;
  QEventLoop loop;
  QElapsedTimer waited;
  waited.start();
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done() || waited.elapsed() >= kLongestWaitMs) loop.quit();
  });
  check.start(2);
  loop.exec();
}

#ifdef MIN_MAX_HAVE_WAYLAND_CLIENT
// Answers to our round trips come on Qt's own queue, in the order the
// compositor sent everything else; the count outlives a wait that gave up.
std::uintptr_t g_roundTripsAsked = 0;
std::uintptr_t g_roundTripsAnswered = 0;

void RoundTripAnswered(void* data, wl_callback* callback, std::uint32_t) {
  g_roundTripsAnswered = reinterpret_cast<std::uintptr_t>(data);
  wl_callback_destroy(callback);
}
const wl_callback_listener kRoundTripListener = {RoundTripAnswered};

// A Wayland compositor moves the keyboard on when a window unmaps, which a
// null buffer does while the surface itself stays. Keys sent before the
// compositor has seen it (or a keyboard it is only now giving the dialog)
// still come to a surface that exists; once the compositor has answered a
// round trip asked after the unmap, it has seen it. Nothing may draw into the
// window from now on: a buffer on an unmapped window that was not configured
// anew is a protocol error.
bool UnmapKeepingSurface(QWidget& going, std::uintptr_t& roundTrip) {
  QWindow* handle = going.windowHandle();
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  if (handle == nullptr || native == nullptr) return false;
  auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", handle));
  auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
  if (surface == nullptr || display == nullptr) return false;
  going.setUpdatesEnabled(false);
  wl_surface_attach(surface, nullptr, 0, 0);
  wl_surface_commit(surface);
  roundTrip = ++g_roundTripsAsked;
  wl_callback_add_listener(wl_display_sync(display), &kRoundTripListener, reinterpret_cast<void*>(roundTrip));
  wl_display_flush(display);
  return true;
}
#endif

#ifdef MIN_MAX_HAVE_XCB
// The program has the keyboard, so it may give it to another window of its
// own at once. Qt would give it with the time of the last event it read,
// which the server ignores when the window manager has moved the keyboard
// since (it gave it to the dialog, later than the keys that opened it).
bool FocusAtOnce(QWidget& next) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
  if (c == nullptr) return false;
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(next.winId()), XCB_CURRENT_TIME);
  xcb_flush(c);
  return true;
}
#endif

}  // namespace

void HideHandingKeyboardOn(QWidget& going, QWidget* next) {
  QWindow* handle = going.windowHandle();
  if (handle == nullptr || !going.isVisible() || next == nullptr || !next->isVisible() || next->isMinimized()) {
    going.hide();
    return;
  }
  const bool hadKeyboard = QGuiApplication::focusWindow() == handle;
  // Between two windows the keyboard may be nowhere for a moment.
  const auto moved = [handle] {
    QWindow* now = QGuiApplication::focusWindow();
    return now != handle && now != nullptr;
  };
  const ModalLoop::InputWaits waits;
#ifdef MIN_MAX_HAVE_WAYLAND_CLIENT
  std::uintptr_t roundTrip = 0;
  if (QGuiApplication::platformName() == QLatin1String("wayland") && UnmapKeepingSurface(going, roundTrip)) {
    WaitUntil([&] { return g_roundTripsAnswered >= roundTrip && (!hadKeyboard || moved()); });
    going.hide();
    going.setUpdatesEnabled(true);
    return;
  }
#endif
  if (hadKeyboard) {
#ifdef MIN_MAX_HAVE_XCB
    if (!FocusAtOnce(*next)) next->activateWindow();
#else
    next->activateWindow();
#endif
    WaitUntil(moved);
  }
  going.hide();
}

}  // namespace vcl::qt
