#pragma once
// Calls from a Qt event handler up into the program's code. The program may
// destroy a window or a control from there (the quit button ends the
// program from inside its own click), while Qt still has that very widget
// on the call stack below; such widgets are hidden at once and deleted when
// control is back in the event loop.
#include <QPointer>
#include <QWidget>

namespace vcl::qt {

class UpcallScope {
 public:
  UpcallScope() { ++depth_; }
  ~UpcallScope() { --depth_; }
  UpcallScope(const UpcallScope&) = delete;
  UpcallScope& operator=(const UpcallScope&) = delete;
  static bool Active() { return depth_ > 0; }

 private:
  static inline int depth_ = 0;
};

inline void DestroyWidget(QWidget* widget) {
  if (widget == nullptr) return;
  if (UpcallScope::Active()) {
    widget->hide();
    widget->deleteLater();
  } else {
    delete widget;
  }
}

}  // namespace vcl::qt
