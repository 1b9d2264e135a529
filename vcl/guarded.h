#pragma once
// Every call from the native side into the program's code goes through
// Guarded: whatever the program throws is shown by the application's error
// display right there, so no exception ever unwinds through a toolkit's
// event loop.
#include <utility>

#include "vcl/classes.h"

namespace vcl {

// Shows the exception being handled; call only inside a catch block.
void ShowActionError(TObject* sender) noexcept;

template <class F>
void Guarded(TObject* sender, F&& action) noexcept {
  try {
    std::forward<F>(action)();
  } catch (...) {
    ShowActionError(sender);
  }
}

}  // namespace vcl
