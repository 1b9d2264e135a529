#pragma once
// A modal box takes the activation away from the program's window; once it
// is gone, the window that was active and its focused control get it back.
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "vcl/qt/window.h"

namespace vcl::qt {

class ActivationKeeper {
 public:
  ActivationKeeper() : window_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {
    // A box that follows right on another one (an error after the input
    // dialog) starts before the window manager has given the activation
    // back; the window it is on its way to counts as the active one, not
    // the one that has just been hidden.
    if (!window_ || !window_->isVisible()) {
      window_ = WindowBeingActivated();
      focus_ = nullptr;
    }
    if (!focus_ && window_) focus_ = window_->focusWidget();
  }
  ActivationKeeper(const ActivationKeeper&) = delete;
  ActivationKeeper& operator=(const ActivationKeeper&) = delete;
  ~ActivationKeeper() { Restore(); }

  QWidget* Window() const { return window_; }

  void Restore() {
    if (window_ && window_->isVisible()) {
      MarkBeingActivated(*window_);
      window_->activateWindow();
      if (focus_ && focus_->window() == window_ && !focus_->hasFocus()) {
        focus_->setFocus(Qt::ActiveWindowFocusReason);
      }
    }
    window_ = nullptr;
    focus_ = nullptr;
  }

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> focus_;
};

}  // namespace vcl::qt
