#pragma once
// The native top-level window behind a TForm.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "vcl/driver/platform.h"

namespace vcl::qt {

// The application's title, which task bars show for each of its windows.
void SetApplicationTitle(const QString& title);

// A top-level window whose title is empty shows an empty title: Qt would
// put the application's name there. Makes the native window; call again
// after every change of the title.
void KeepTitleEmpty(QWidget& window);

std::unique_ptr<driver::WindowPeer> CreateWindowPeer(driver::WindowEvents& events,
                                                     const driver::WindowOptions& options);

// The top-level widget of a window made by CreateWindowPeer (for a dialog's
// owner, the screen a window is on, and for tests and tools that look at
// the native side); null for any other peer.
QWidget* NativeWidget(const driver::WindowPeer& peer);

// The window that the program made active last (after a modal window over
// it had gone), which the window manager may not have activated yet: a box
// that follows at once belongs to it. Null when it is gone or hidden.
QWidget* WindowBeingActivated();
void MarkBeingActivated(QWidget& window);

}  // namespace vcl::qt
