#include "vcl/qt/x11_watch.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>

#ifdef MIN_MAX_HAVE_XCB
#include <xcb/xcb.h>

#include "vcl/qt/x11.h"
#endif

namespace vcl::qt {

#ifdef MIN_MAX_HAVE_XCB
namespace {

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
  if (x11::Connection() == nullptr) return nullptr;
  return std::make_unique<Watch>(window, std::move(handlers), x11::AtomOf(x11::Atom::NetFrameExtents));
}

#else

std::unique_ptr<X11WindowWatch> X11WindowWatch::Start(QWidget&, Handlers) { return nullptr; }

#endif

}  // namespace vcl::qt
