#pragma once
// The native top-level window behind a TForm.
#include <QWidget>
#include <memory>

#include "vcl/driver/platform.h"

namespace vcl::qt {

std::unique_ptr<driver::WindowPeer> CreateWindowPeer(driver::WindowEvents& events);

// The top-level widget of a window made by CreateWindowPeer (for tests and
// tools that look at the native side); null for any other peer.
QWidget* NativeWidget(const driver::WindowPeer& peer);

}  // namespace vcl::qt
