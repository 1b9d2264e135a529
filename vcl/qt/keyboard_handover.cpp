#include "vcl/qt/keyboard_handover.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "vcl/qt/modal_loop.h"
#ifdef MIN_MAX_HAVE_WAYLAND_KEYS
#include "vcl/qt/wayland_keys.h"
#endif

#ifdef MIN_MAX_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace vcl::qt {
namespace {

// How long a window system that ignores the request holds the window up.
constexpr int kLongestWaitMs = 1000;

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

// Processes events (input waits meanwhile) until the keyboard has left
// `handle` for another window, or for the longest wait.
void WaitUntilMoved(QWindow* handle) {
  // Between two windows the keyboard may be nowhere for a moment.
  const auto moved = [handle] {
    QWindow* now = QGuiApplication::focusWindow();
    return now != handle && now != nullptr;
  };
  if (moved()) return;
  QEventLoop loop;
  QElapsedTimer waited;
  waited.start();
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (moved() || waited.elapsed() >= kLongestWaitMs) loop.quit();
  });
  check.start(2);
  loop.exec();
}

}  // namespace

void PrepareKeyboardHandOvers() {
#ifdef MIN_MAX_HAVE_WAYLAND_KEYS
  WatchWaylandKeys();
#endif
}

void HideHandingKeyboardOn(QWidget& going, QWidget* next) {
  QWindow* handle = going.windowHandle();
#ifdef MIN_MAX_HAVE_WAYLAND_KEYS
  if (CatchesWaylandKeys()) {
    HideKeepingWaylandKeys(going, next != nullptr ? next->windowHandle() : nullptr);
    return;
  }
#endif
#ifdef MIN_MAX_HAVE_XCB
  if (handle != nullptr && next != nullptr && next->isVisible() && !next->isMinimized() &&
      QGuiApplication::focusWindow() == handle) {
    const ModalLoop::InputWaits waits;
    if (FocusAtOnce(*next)) WaitUntilMoved(handle);
    going.hide();
    return;
  }
#endif
  going.hide();
}

}  // namespace vcl::qt
