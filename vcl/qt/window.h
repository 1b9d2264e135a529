#pragma once
// The native top-level window behind a TForm.
#include <QWidget>
#include <memory>

#include "vcl/driver/platform.h"

namespace vcl::qt {

// The application's title, which task bars show for each of its windows.
void SetApplicationTitle(const QString& title);

// A top-level window whose title is empty shows an empty title: Qt would
// put the application's name there. Makes the native window; call again
// after every change of the title.
void KeepTitleEmpty(QWidget& window);

std::unique_ptr<driver::WindowPeer> CreateWindowPeer(driver::WindowEvents& events);

// The top-level widget of a window made by CreateWindowPeer (for tests and
// tools that look at the native side); null for any other peer.
QWidget* NativeWidget(const driver::WindowPeer& peer);

}  // namespace vcl::qt
