#include "vcl/qt/window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#ifdef MIN_MAX_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

#include "vcl/qt/built_in_images.h"
#include "vcl/qt/colors.h"
#include "vcl/qt/controls.h"
#include "vcl/qt/fonts.h"
#include "vcl/qt/frame_extents.h"
#include "vcl/qt/keys.h"
#include "vcl/qt/text.h"
#include "vcl/qt/upcall.h"

namespace vcl::qt {
namespace {

QString g_applicationTitle;

#ifdef MIN_MAX_HAVE_XCB
xcb_connection_t* X11Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// Writes a text property of the ICCCM kind (WM_NAME, WM_ICON_NAME): Latin-1
// as STRING where the text fits, UTF-8 otherwise; the EWMH kind
// (_NET_WM_NAME, _NET_WM_ICON_NAME) is always UTF-8.
void SetTextProperties(QWidget& window, const char* iccm, const char* ewmh, const QString& text) {
  xcb_connection_t* c = X11Connection();
  if (c == nullptr) return;
  const auto win = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t utf8 = InternAtom(c, "UTF8_STRING");
  const QByteArray latin1 = text.toLatin1();
  const bool fitsLatin1 = QString::fromLatin1(latin1) == text;
  const QByteArray utf8Text = text.toUtf8();
  const QByteArray& old = fitsLatin1 ? latin1 : utf8Text;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, InternAtom(c, iccm), fitsLatin1 ? xcb_atom_t{XCB_ATOM_STRING} : utf8, 8,
                      static_cast<std::uint32_t>(old.size()), old.constData());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, InternAtom(c, ewmh), utf8, 8,
                      static_cast<std::uint32_t>(utf8Text.size()), utf8Text.constData());
  xcb_flush(c);
}

// Tells of the X11 windows that are destroyed. Another program may destroy
// one of ours (XDestroyWindow) without asking; it is gone for good then.
class DestroyWatch final : public QAbstractNativeEventFilter {
 public:
  explicit DestroyWatch(std::function<void(xcb_window_t)> destroyed) : destroyed_(std::move(destroyed)) {
    qApp->installNativeEventFilter(this);
  }
  ~DestroyWatch() override {
    if (qApp != nullptr) qApp->removeNativeEventFilter(this);
  }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) == XCB_DESTROY_NOTIFY)
      destroyed_(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
    return false;
  }

 private:
  std::function<void(xcb_window_t)> destroyed_;
};
#else
void SetTextProperties(QWidget&, const char*, const char*, const QString&) {}
#endif

driver::Rect FromQRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// Where a position would put the window partly off its screen (the stored
// one can, at a scale of 2 on a small screen), the window moves inside the
// screen's free area, keeping its size; one larger than that area keeps
// its top left corner, and so its title bar, on the screen.
driver::Rect InsideTheScreen(driver::Rect outer) {
  const QRect frame(outer.Left, outer.Top, outer.Width, outer.Height);
  const QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (screen == nullptr) screen = QGuiApplication::screenAt(frame.topLeft());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return outer;
  const QRect area = screen->availableGeometry();
  outer.Left = qMax(area.left(), qMin(outer.Left, area.right() + 1 - outer.Width));
  outer.Top = qMax(area.top(), qMin(outer.Top, area.bottom() + 1 - outer.Height));
  return outer;
}

// The top-level widget. Its whole client area is a scroll area whose content
// holds the controls at their design positions; the content is exactly as
// large as the controls' extent, so scroll bars appear when the client area
// is smaller and the controls never move with the window.
class NativeWindow final : public QWidget {
 public:
  explicit NativeWindow(driver::WindowEvents& events) : events_(&events) {
    setFocusPolicy(Qt::NoFocus);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(false);
    scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll_->viewport()->setBackgroundRole(QPalette::Window);
    scroll_->viewport()->setAutoFillBackground(true);
    scroll_->viewport()->setFocusPolicy(Qt::NoFocus);
    content_ = new QWidget;
    content_->setFocusPolicy(Qt::NoFocus);
    content_->resize(0, 0);
    scroll_->setWidget(content_);
    installEventFilter(this);
    // Task bars show a window by its icon name: the application's title,
    // as the program's button on the task bar reads on Windows.
    setWindowIconText(g_applicationTitle);
    // A window manager that answers tells us its frame before anyone sees
    // the window; asked now, it answers while the controls are being made.
    frameRequest_ = FrameExtentsRequest::Send(*this);
#ifdef MIN_MAX_HAVE_XCB
    if (X11Connection() != nullptr) {
      destroyWatch_ = std::make_unique<DestroyWatch>([this](xcb_window_t window) {
        // Qt destroys its native window only along with the widget, or to
        // make a new one; either way the widget no longer names it then.
        if (!closing_ && window != 0 && window == static_cast<xcb_window_t>(internalWinId()))
          QTimer::singleShot(0, this, [this] { LostFromOutside(); });
      });
    }
#endif
  }

  // Takes the controls down while this object is still whole: they tell it
  // when they go.
  ~NativeWindow() override {
    closing_ = true;
#ifdef MIN_MAX_HAVE_XCB
    destroyWatch_.reset();
#endif
    delete scroll_;
  }

  void Detach() { events_ = nullptr; }
  QWidget* Content() const { return content_; }

  void AddControl(QWidget* control) {
    controls_.insert(control);
    control->installEventFilter(this);
    QObject::connect(control, &QObject::destroyed, this, [this, control] {
      controls_.remove(control);
      if (!closing_) UpdateExtent();
    });
    UpdateExtent();
  }

  // --- outer frame at the design bounds -------------------------------------

  void SetOuter(const driver::Rect& outer) {
    wanted_ = InsideTheScreen(outer);
    ApplyOuter();
  }

  driver::Rect Outer() const {
    if (isVisible() && !fitting_) {
      // Minimized or maximized, the window's bounds are those it returns to.
      if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return FromQRect(normalGeometry().marginsAdded(frame_));
      return FromQRect(frameGeometry());
    }
    if (wanted_) return *wanted_;
    return FromQRect(frameGeometry());
  }

  void ShowAs(driver::ShowState state) {
    if (!shownOnce_) {
      shownOnce_ = true;
      // The native window exists from here on but is not mapped yet; with
      // the frame known, the window appears at its final size.
      winId();
      // Qt names the icon for EWMH task bars only; older ones read the
      // ICCCM name.
      SetTextProperties(*this, "WM_ICON_NAME", "_NET_WM_ICON_NAME", g_applicationTitle);
      if (std::optional<QMargins> frame = frameRequest_.Answer()) {
        frame_ = *frame;
        RememberFrame(*frame);
        ApplyOuter();
      } else {
        // Correct the size once the manager has framed the window, if
        // there is one; without one the client area is the outer size.
        fitting_ = true;
        QTimer::singleShot(2000, this, [this] { fitting_ = false; });
      }
    }
    switch (state) {
      case driver::ShowState::Maximized: showMaximized(); break;
      case driver::ShowState::Minimized: showMinimized(); break;
      case driver::ShowState::MinimizedNoActivate:
        setAttribute(Qt::WA_ShowWithoutActivating);
        showMinimized();
        return;
      case driver::ShowState::Normal: showNormal(); break;
    }
    activateWindow();
  }

 protected:
  bool event(QEvent* event) override {
    switch (event->type()) {
      case QEvent::WindowActivate:
        if (events_ != nullptr) {
          UpcallScope scope;
          events_->NativeActivate();
        }
        break;
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
        if (fitting_) FitToFrame();
        break;
      default: break;
    }
    return QWidget::event(event);
  }

  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    scroll_->setGeometry(rect());
  }

  void closeEvent(QCloseEvent* event) override {
    if (events_ == nullptr) {
      event->accept();
      return;
    }
    UpcallScope scope;
    if (!events_->NativeCloseQuery()) {
      event->ignore();
      return;
    }
    if (events_ != nullptr) events_->NativeClose();
    event->accept();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress: return KeyPress(watched, static_cast<QKeyEvent*>(event));
      case QEvent::FocusIn:
        if (auto* w = qobject_cast<QWidget*>(watched); w != nullptr && controls_.contains(w)) {
          scroll_->ensureWidgetVisible(w, 0, 0);
        }
        break;
      case QEvent::Move:
      case QEvent::Resize:
        if (watched != this && !closing_) UpdateExtent();
        break;
      default: break;
    }
    return false;
  }

 private:
  // The native window was destroyed by another program. There is nothing
  // left to ask whether it may close: it has closed (the main window's
  // close ends the program the ordinary way, with the code 0).
  void LostFromOutside() {
    if (events_ == nullptr || closing_) return;
    UpcallScope scope;
    events_->NativeClose();
  }

  // Every key of meaning to the core goes to it first, from whichever of the
  // window's controls has the focus; what it consumes the control never sees.
  // Qt's own focus chain never runs: Tab is always the core's.
  bool KeyPress(QObject* watched, QKeyEvent* event) {
    auto* widget = static_cast<QWidget*>(watched);
    const bool atControl = controls_.contains(widget);
    // A key that a control left unhandled travels on to the window; the
    // core has seen it already.
    if (!atControl && controls_.contains(QApplication::focusWidget())) return false;
    const std::optional<driver::KeyPress> press = ToKeyPress(*event);
    if (!press) return false;
    bool consumed = false;
    if (events_ != nullptr) {
      UpcallScope scope;
      consumed = events_->NativeKeyDown(*press);
    }
    return consumed || press->key == driver::Key::Tab;
  }

  bool frameKnown() const { return shownOnce_ && !fitting_ && !frame_.isNull(); }

  QRect ClientRectFor(const driver::Rect& outer, const QMargins& frame) const {
    return QRect(outer.Left + frame.left(), outer.Top + frame.top(),
                 qMax(1, outer.Width - frame.left() - frame.right()),
                 qMax(1, outer.Height - frame.top() - frame.bottom()));
  }

  void ApplyOuter() {
    if (!wanted_) return;
    if (frameKnown()) {
      setGeometry(ClientRectFor(*wanted_, frame_));
    } else {
      // Position the frame, not the client area; with no frame known the
      // client area takes the whole outer size.
      resize(qMax(1, wanted_->Width - frame_.left() - frame_.right()),
             qMax(1, wanted_->Height - frame_.top() - frame_.bottom()));
      move(wanted_->Left, wanted_->Top);
    }
  }

  // The window manager has framed the window with a frame we did not know
  // beforehand: resize the client area so that the outer frame is as designed.
  void FitToFrame() {
    QWindow* handle = windowHandle();
    if (handle == nullptr || !isVisible() || !wanted_) return;
    const QMargins frame = handle->frameMargins();
    if (frame.isNull()) return;
    fitting_ = false;
    RememberFrame(frame);
    if (frame == frame_ || windowState() != Qt::WindowNoState) {
      frame_ = frame;
      return;
    }
    frame_ = frame;
    setGeometry(ClientRectFor(*wanted_, frame_));
  }

  void UpdateExtent() {
    QRect extent;
    for (QWidget* control : std::as_const(controls_)) extent |= control->geometry();
    content_->resize(qMax(0, extent.right() + 1), qMax(0, extent.bottom() + 1));
  }

  driver::WindowEvents* events_;
  QScrollArea* scroll_;
  QWidget* content_;
  QSet<QWidget*> controls_;
  std::optional<driver::Rect> wanted_;
  // The frame the window manager draws, once it has said so (or the last
  // window's until then).
  QMargins frame_ = LastKnownFrame();
  FrameExtentsRequest frameRequest_;
  bool shownOnce_ = false;
  bool fitting_ = false;
  bool closing_ = false;
#ifdef MIN_MAX_HAVE_XCB
  std::unique_ptr<DestroyWatch> destroyWatch_;
#endif
};

class WindowPeer final : public driver::WindowPeer {
 public:
  explicit WindowPeer(driver::WindowEvents& events) : window_(new NativeWindow(events)) {}
  ~WindowPeer() override {
    if (window_) {
      window_->Detach();
      DestroyWidget(window_);
    }
  }

  std::unique_ptr<driver::ControlPeer> CreateControl(driver::ControlKind kind,
                                                     driver::ControlEvents& events) override {
    auto peer = CreateControlPeer(kind, events, window_->Content());
    window_->AddControl(peer->Widget());
    peer->Widget()->show();
    return peer;
  }
  void SetCaption(const std::string& caption) override { window_->setWindowTitle(ToQt(caption)); }
  void SetBounds(const driver::Rect& outer) override { window_->SetOuter(outer); }
  driver::Rect Bounds() const override { return window_->Outer(); }
  void SetColor(TColor color) override {
    QPalette pal = window_->palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    window_->setPalette(pal);
  }
  void SetFont(const TFont& font) override { window_->setFont(ToQFont(font)); }
  void Show(driver::ShowState state) override { window_->ShowAs(state); }
  bool Visible() const override { return window_->isVisible(); }

  QWidget* Native() const { return window_; }

 private:
  QPointer<NativeWindow> window_;
};

// Qt takes a plain top-level QWidget for a client area ("filler" to a
// screen reader, which passes over it); as a frame it is announced with its
// title.
QAccessibleInterface* AccessibleWindow(const QString&, QObject* object) {
  if (auto* window = dynamic_cast<NativeWindow*>(object); window != nullptr)
    return new QAccessibleWidget(window, QAccessible::Window);
  return nullptr;
}

}  // namespace

void SetApplicationTitle(const QString& title) { g_applicationTitle = title; }

void KeepTitleEmpty(QWidget& window) {
  // Qt gives a window without a title the application's name on X11.
  if (window.windowTitle().isEmpty()) SetTextProperties(window, "WM_NAME", "_NET_WM_NAME", QString());
}

std::unique_ptr<driver::WindowPeer> CreateWindowPeer(driver::WindowEvents& events) {
  static const bool accessibleAsFrame = (QAccessible::installFactory(&AccessibleWindow), true);
  (void)accessibleAsFrame;
  return std::make_unique<WindowPeer>(events);
}

QWidget* NativeWidget(const driver::WindowPeer& peer) {
  const auto* ours = dynamic_cast<const WindowPeer*>(&peer);
  return ours != nullptr ? ours->Native() : nullptr;
}

}  // namespace vcl::qt
