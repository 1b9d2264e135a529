#include "vcl/qt/keyboard_handover.h"

#include <QWidget>
#include <QWindow>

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
#ifdef MIN_MAX_HAVE_WAYLAND_KEYS
  HideKeepingWaylandKeys(going, next != nullptr ? next->windowHandle() : nullptr);
#else
  (void)next;
  going.hide();
#endif
}

}  // namespace vcl::qt
