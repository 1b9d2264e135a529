#include "vcl/qt/keyboard_handover.h"

#include <QWidget>
#include <QWindow>

#include "vcl/qt/modal_loop.h"

#ifdef MIN_MAX_HAVE_WAYLAND_KEYS
#include "vcl/qt/wayland_keys.h"
#endif

namespace vcl::qt {

void PrepareKeyboardHandOvers() {
#ifdef MIN_MAX_HAVE_WAYLAND_KEYS
  WatchWaylandKeys();
#endif
}

void HideHandingKeyboardOn(QWidget& going, QWidget* next) {
  // What the window system has sent the window already, still in Qt's queue,
  // would be dropped once the window is deleted (the Space after the Enter
  // that closed a dialog, read while the dialog's loop was ending).
  ModalLoop::TakeInPendingInput();
#ifdef MIN_MAX_HAVE_WAYLAND_KEYS
  HideKeepingWaylandKeys(going, next != nullptr ? next->windowHandle() : nullptr);
#else
  (void)next;
  going.hide();
#endif
}

}  // namespace vcl::qt
