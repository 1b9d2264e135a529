#pragma once
// A modal box takes the activation away from the program's window; once it
// is gone, the window that was active and its focused control get it back.
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace vcl::qt {

class ActivationKeeper {
 public:
  ActivationKeeper() : window_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {}
  ActivationKeeper(const ActivationKeeper&) = delete;
  ActivationKeeper& operator=(const ActivationKeeper&) = delete;
  ~ActivationKeeper() { Restore(); }

  QWidget* Window() const { return window_; }

  void Restore() {
    if (window_ && window_->isVisible()) {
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
