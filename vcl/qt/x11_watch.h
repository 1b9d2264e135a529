#pragma once
// What the X server tells of one of the program's top-level windows and Qt
// does not pass on: that another client destroyed it (XDestroyWindow, without
// asking), or that the window manager gave it other frame extents after the
// fact (a manager that answers the question about the frame late, or not at
// all, and sets the extents once it has framed the window).
#include <QWidget>
#include <functional>
#include <memory>

namespace vcl::qt {

class X11WindowWatch {
 public:
  struct Handlers {
    std::function<void()> destroyed;            // the window is gone for good
    std::function<void()> frameExtentsChanged;  // _NET_FRAME_EXTENTS was set anew
  };

  // Watches `window` (its native window, whichever Qt has made for it);
  // null where the display is no X11 one. The handlers run on the GUI
  // thread, from Qt's reading of the X events.
  static std::unique_ptr<X11WindowWatch> Start(QWidget& window, Handlers handlers);
  virtual ~X11WindowWatch() = default;

 protected:
  X11WindowWatch() = default;
};

}  // namespace vcl::qt
