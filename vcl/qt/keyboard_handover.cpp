#include "vcl/qt/keyboard_handover.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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

#ifdef MIN_MAX_HAVE_WAYLAND_CLIENT
// A Wayland compositor moves the keyboard on when a window unmaps, which a
// null buffer does while the surface itself stays. Keys sent before the
// compositor has seen it still come to a surface that exists, and the
// compositor sends the keyboard to the next window, as it would after the
// window went. Nothing may draw into the window from now on: a buffer on an
// unmapped window that was not configured anew is a protocol error.
bool UnmapKeepingSurface(QWindow& going) {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  if (native == nullptr) return false;
  auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", &going));
  auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
  if (surface == nullptr || display == nullptr) return false;
  wl_surface_attach(surface, nullptr, 0, 0);
  wl_surface_commit(surface);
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

void AskToMove(QWidget& going, QWidget& next) {
#ifdef MIN_MAX_HAVE_WAYLAND_CLIENT
  if (QGuiApplication::platformName() == QLatin1String("wayland")) {
    going.setUpdatesEnabled(false);
    if (QWindow* handle = going.windowHandle(); handle != nullptr && UnmapKeepingSurface(*handle)) return;
  }
#endif
#ifdef MIN_MAX_HAVE_XCB
  if (FocusAtOnce(next)) return;
#endif
  next.activateWindow();
}

}  // namespace

void HideHandingKeyboardOn(QWidget& going, QWidget* next) {
  QWindow* handle = going.windowHandle();
  if (handle == nullptr || next == nullptr || !next->isVisible() || next->isMinimized() ||
      QGuiApplication::focusWindow() != handle) {
    going.hide();
    return;
  }
  const ModalLoop::InputWaits waits;
  AskToMove(going, *next);
  QEventLoop loop;
  const QMetaObject::Connection moved =
      QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &loop, [&loop, handle](QWindow* now) {
        // Between two windows the keyboard may be nowhere for a moment.
        if (now != handle && now != nullptr) loop.quit();
      });
  QTimer::singleShot(kLongestWaitMs, &loop, &QEventLoop::quit);
  if (QGuiApplication::focusWindow() == handle) loop.exec();
  QObject::disconnect(moved);
  going.hide();
  going.setUpdatesEnabled(true);
}

}  // namespace vcl::qt
