#pragma once
// Qt's key events in the terms the core gives a meaning to.
#include <QKeyEvent>
#include <optional>

#include "vcl/driver/platform.h"

namespace vcl::qt {

// The keys the core navigates and presses with; nothing for every other key,
// which stays with the control that has the focus.
std::optional<driver::KeyPress> ToKeyPress(const QKeyEvent& event);

}  // namespace vcl::qt
