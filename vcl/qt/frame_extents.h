#pragma once
// The width of the frame a window manager will draw around a top-level
// window, learnt before the window is mapped, so that the window can appear
// with its outer frame at the size it was designed with.
#include <QMargins>
#include <QWidget>
#include <optional>

namespace vcl::qt {

// Asks the window manager (EWMH _NET_REQUEST_FRAME_EXTENTS) for the frame of
// `window`, which must not be mapped yet. In device-independent pixels.
// Nothing when there is no X11 window manager that answers, in which case
// the frame is learnt from Qt once the window is mapped.
std::optional<QMargins> RequestFrameExtents(QWidget& window);

// The frame that a window of this program was last seen with; the best guess
// for the next window until its own frame is known. Null before any.
QMargins LastKnownFrame();
void RememberFrame(const QMargins& frame);

}  // namespace vcl::qt
