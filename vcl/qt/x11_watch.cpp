#include "vcl/qt/x11_watch.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>

#ifdef MIN_MAX_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#endif

namespace vcl::qt {

#ifdef MIN_MAX_HAVE_XCB
namespace {

xcb_connection_t* X11Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t FrameExtentsAtom(xcb_connection_t* c) {
  static xcb_atom_t atom = XCB_ATOM_NONE;
  if (atom == XCB_ATOM_NONE) {
    static constexpr char kName[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kName - 1, kName), nullptr);
    if (reply != nullptr) atom = reply->atom;
    std::free(reply);
  }
  return atom;
}

class Watch final : public X11WindowWatch, public QAbstractNativeEventFilter {
 public:
  Watch(QWidget& window, Handlers handlers, xcb_atom_t frameExtents)
      : window_(&window), handlers_(std::move(handlers)), frameExtents_(frameExtents) {
    qApp->installNativeEventFilter(this);
  }
  ~Watch() override {
    if (qApp != nullptr) qApp->removeNativeEventFilter(this);
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || !window_) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Qt replaces its native window only along with the widget, or to make
    // a new one; either way the widget no longer names the old one then.
    const auto ours = static_cast<xcb_window_t>(window_->internalWinId());
    if (ours == 0) return false;
    switch (event->response_type & 0x7F) {
      case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == ours && handlers_.destroyed)
          handlers_.destroyed();
        break;
      case XCB_PROPERTY_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window == ours && notify->atom == frameExtents_ && notify->state == XCB_PROPERTY_NEW_VALUE &&
            handlers_.frameExtentsChanged)
          handlers_.frameExtentsChanged();
        break;
      }
      default: break;
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
  Handlers handlers_;
  xcb_atom_t frameExtents_;
};

}  // namespace

std::unique_ptr<X11WindowWatch> X11WindowWatch::Start(QWidget& window, Handlers handlers) {
  xcb_connection_t* c = X11Connection();
  if (c == nullptr) return nullptr;
  return std::make_unique<Watch>(window, std::move(handlers), FrameExtentsAtom(c));
}

#else

std::unique_ptr<X11WindowWatch> X11WindowWatch::Start(QWidget&, Handlers) { return nullptr; }

#endif

}  // namespace vcl::qt
