#pragma once
// A modal box takes the activation away from the program's window; once it
// is gone, the window that was active and its focused control get it back.
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace vcl::qt {

class ActivationKeeper {
 public:
  ActivationKeeper() : window_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {
    // A box that follows right on another one (an error after the input
    // dialog) starts before the window manager has given the activation
    // back; the window it is on its way to counts as the active one.
    if (!window_ && pending_ && pending_->isVisible()) window_ = pending_;
    if (!focus_ && window_) focus_ = window_->focusWidget();
  }
  ActivationKeeper(const ActivationKeeper&) = delete;
  ActivationKeeper& operator=(const ActivationKeeper&) = delete;
  ~ActivationKeeper() { Restore(); }

  QWidget* Window() const { return window_; }

  void Restore() {
    if (window_ && window_->isVisible()) {
      pending_ = window_;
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
  static inline QPointer<QWidget> pending_;
};

}  // namespace vcl::qt
