#pragma once
// Every call from the native side into the program's code goes through
// Guarded: whatever the program throws is shown by the application's error
// display right there, so no exception ever unwinds through a toolkit's
// event loop.
#include <exception>
#include <utility>

#include "vcl/forms.h"

namespace vcl {

template <class F>
void Guarded(F&& action) noexcept {
  const ActionInProgress action_in_progress;
  try {
    std::forward<F>(action)();
  } catch (...) {
    if (Application != nullptr) Application->ShowException(std::current_exception());
  }
}

}  // namespace vcl
