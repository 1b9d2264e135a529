#pragma once
// Calls from a window procedure up into the program's code. The program may
// destroy a window or a control from there (the quit button ends the
// program from inside its own click) while Windows still runs that very
// window's procedure below; such a window is hidden and cut loose at once,
// and destroyed once its procedure has returned.
#include "vcl/driver/upcall_scope.h"

namespace vcl::win32 {

using driver::UpcallScope;

// Tells a running handler that its object went while it called up: each
// handler keeps one on its stack, the object marks every one on its way out.
class LifeWatch {
 public:
  explicit LifeWatch(LifeWatch*& head) : head_(head), next_(head) { head_ = this; }
  ~LifeWatch() {
    if (!gone_) head_ = next_;
  }
  LifeWatch(const LifeWatch&) = delete;
  LifeWatch& operator=(const LifeWatch&) = delete;
  bool Gone() const { return gone_; }
  // Called by the object's destructor with its head.
  static void MarkAll(LifeWatch* head) {
    for (LifeWatch* w = head; w != nullptr; w = w->next_) w->gone_ = true;
  }

 private:
  LifeWatch*& head_;
  LifeWatch* next_;
  bool gone_ = false;
};

}  // namespace vcl::win32
