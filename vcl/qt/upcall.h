#pragma once
// Calls from a Qt event handler up into the program's code. The program may
// destroy a window or a control from there (the quit button ends the
// program from inside its own click), while Qt still has that very widget
// on the call stack below; such widgets are hidden at once and deleted when
// control is back in the event loop.
#include <QPointer>
#include <QWidget>

#include "vcl/driver/upcall_scope.h"

namespace vcl::qt {

using driver::UpcallScope;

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
