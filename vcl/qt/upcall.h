#pragma once
// Calls from a Qt event handler up into the program's code. The program may
// destroy a window or a control from there (the quit button ends the
// program from inside its own click), while Qt still has that very widget
// on the call stack below; such widgets are hidden at once and deleted when
// control is back in the event loop. Every other widget goes at once: the
// input dialog, destroyed from inside the click that opened it, leaves no
// hidden window behind for a screen reader to find while the error box
// that follows is open.
#include <QPointer>
#include <QWidget>
#include <vector>

#include "vcl/driver/upcall_scope.h"

namespace vcl::qt {

using driver::UpcallScope;

// One up-call, from the handler of `source` (a window or a control); null
// when it comes from no widget in particular (the session's end).
class UpcallFrom {
 public:
  explicit UpcallFrom(QWidget* source) { Sources().emplace_back(source); }
  ~UpcallFrom() { Sources().pop_back(); }
  UpcallFrom(const UpcallFrom&) = delete;
  UpcallFrom& operator=(const UpcallFrom&) = delete;

  // Whether Qt may be running a handler of `widget` or of a widget inside it.
  static bool OnTheStack(const QWidget* widget) {
    // An up-call that did not say where it comes from may come from anywhere.
    if (UpcallScope::Active() && Sources().empty()) return true;
    for (const QPointer<QWidget>& source : Sources()) {
      if (source.isNull()) return true;
      if (source == widget || widget->isAncestorOf(source)) return true;
    }
    return false;
  }

 private:
  static std::vector<QPointer<QWidget>>& Sources() {
    static std::vector<QPointer<QWidget>> sources;
    return sources;
  }

  UpcallScope scope_;
};

inline void DestroyWidget(QWidget* widget) {
  if (widget == nullptr) return;
  if (UpcallFrom::OnTheStack(widget)) {
    widget->hide();
    widget->deleteLater();
  } else {
    delete widget;
  }
}

}  // namespace vcl::qt
