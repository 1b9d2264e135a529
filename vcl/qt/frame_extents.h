#pragma once
// The width of the frame a window manager will draw around a top-level
// window, learnt before the window is mapped, so that the window can appear
// with its outer frame at the size it was designed with.
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <optional>

namespace vcl::qt {

// A question to the window manager (EWMH _NET_REQUEST_FRAME_EXTENTS) about
// the frame of a window that is not mapped yet. Sent as early as the window
// exists, it is answered while the program builds the rest of the window,
// so that the start hardly waits for the answer.
class FrameExtentsRequest {
 public:
  FrameExtentsRequest() = default;
  FrameExtentsRequest(FrameExtentsRequest&& other) noexcept;
  FrameExtentsRequest& operator=(FrameExtentsRequest&& other) noexcept;
  ~FrameExtentsRequest();

  // Asks about `window`, which is not mapped yet, creating its native
  // window if need be; an earlier answer is dropped first. The question
  // goes out at once, without waiting to hear whether a window manager
  // runs that answers it (nobody else takes it up); Answer() looks at that
  // first. Without one the frame is learnt from Qt once the window is
  // mapped.
  static FrameExtentsRequest Send(QWidget& window);

  // The frame in device-independent pixels, waiting for the answer if it
  // has not come yet, but never long: a manager that stays silent costs a
  // quarter of a second at most. Nothing when nothing was asked or no
  // answer came.
  std::optional<QMargins> Answer();

 private:
  // Stops waiting for the server's answers about the window manager.
  void Drop() noexcept;

  QPointer<QWidget> window_;
  std::uint32_t extentsAtom_ = 0;  // _NET_FRAME_EXTENTS, once asked
  std::uint32_t checkAtom_ = 0;    // _NET_SUPPORTING_WM_CHECK
  std::uint32_t requestAtom_ = 0;  // _NET_REQUEST_FRAME_EXTENTS
  // The root's check window and supported list, asked along with the
  // question and not yet taken.
  bool managerAsked_ = false;
  unsigned checkSequence_ = 0;
  unsigned supportedSequence_ = 0;
};

// Send and Answer at once.
std::optional<QMargins> RequestFrameExtents(QWidget& window);

// The frame extents the window manager has set on `window` (mapped or
// not), in device-independent pixels, as they are now; nothing when it has
// set none or there is no X11 display.
std::optional<QMargins> CurrentFrameExtents(QWidget& window);

// The frame that a window of this program was last seen with; the best guess
// for the next window until its own frame is known. Null before any.
QMargins LastKnownFrame();
void RememberFrame(const QMargins& frame);

}  // namespace vcl::qt
