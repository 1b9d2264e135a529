#include "vcl/qt/window.h"

#include <QAccessible>
#include <QAccessibleWidget>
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
#include <functional>
#include <memory>
#include <optional>

#ifdef MIN_MAX_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include "vcl/qt/built_in_images.h"
#include "vcl/qt/colors.h"
#include "vcl/qt/controls.h"
#include "vcl/qt/error_box.h"
#include "vcl/qt/fonts.h"
#include "vcl/qt/frame_extents.h"
#include "vcl/qt/keys.h"
#include "vcl/qt/modal_loop.h"
#include "vcl/qt/text.h"
#include "vcl/qt/upcall.h"
#include "vcl/qt/wayland_keys.h"
#include "vcl/qt/x11.h"
#include "vcl/qt/x11_watch.h"

namespace vcl::qt {
namespace {

QString g_applicationTitle;

#ifdef MIN_MAX_HAVE_XCB
// Writes a text property of the ICCCM kind (WM_NAME, WM_ICON_NAME): Latin-1
// as STRING where the text fits, UTF-8 otherwise; the EWMH kind
// (_NET_WM_NAME, _NET_WM_ICON_NAME) is always UTF-8.
void SetTextProperties(QWidget& window, xcb_atom_t iccm, x11::Atom ewmh, const QString& text) {
  xcb_connection_t* c = x11::Connection();
  if (c == nullptr) return;
  const auto win = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t utf8 = x11::AtomOf(x11::Atom::Utf8String);
  const QByteArray latin1 = text.toLatin1();
  const bool fitsLatin1 = QString::fromLatin1(latin1) == text;
  const QByteArray utf8Text = text.toUtf8();
  const QByteArray& old = fitsLatin1 ? latin1 : utf8Text;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, iccm, fitsLatin1 ? xcb_atom_t{XCB_ATOM_STRING} : utf8, 8,
                      static_cast<std::uint32_t>(old.size()), old.constData());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, x11::AtomOf(ewmh), utf8, 8,
                      static_cast<std::uint32_t>(utf8Text.size()), utf8Text.constData());
  xcb_flush(c);
}

void SetIconName(QWidget& window, const QString& text) {
  SetTextProperties(window, XCB_ATOM_WM_ICON_NAME, x11::Atom::NetWmIconName, text);
}
void SetTitle(QWidget& window, const QString& text) {
  SetTextProperties(window, XCB_ATOM_WM_NAME, x11::Atom::NetWmName, text);
}

#else
void SetIconName(QWidget&, const QString&) {}
void SetTitle(QWidget&, const QString&) {}
#endif

driver::Rect FromQRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

QPointer<QWidget> g_beingActivated;

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod: return true;
    default: return false;
  }
}

// Typed input, which a window under a modal one hands on; the rest of its
// input it swallows.
bool IsTyping(QEvent::Type type) {
  return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod;
}

// The top-level widget. Its whole client area is a scroll area whose content
// holds the controls at their design positions; the content is exactly as
// large as the extent the core gives, so scroll bars appear when the client
// area is smaller and the controls never move with the window.
//
// No window here is ever modal to Qt: Qt drops every key that reaches a
// window its modality blocks, and the keys typed while a modal window opens
// (before the window manager has given it the keyboard) reach the window
// that had it. A window with a modal one over it blocks its own input
// instead and hands its keys on to the modal window, as they came.
class NativeWindow final : public QWidget {
 public:
  NativeWindow(driver::WindowEvents& events, const driver::WindowOptions& options)
      : events_(&events), style_(options.style) {
    if (style_ == driver::WindowStyle::Dialog) {
      // A title bar with the close box only (no minimize, no maximize, no
      // help button), which Qt asks of the window manager through the
      // window type and the Motif hints.
      setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowCloseButtonHint);
      WatchWaylandKeys();
    }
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
    // A dialog stays above the window it belongs to, which the window
    // manager learns from the transient-for hint.
    if (options.owner != nullptr) owner_ = NativeWidget(*options.owner);
    if (owner_ && owner_->windowHandle() != nullptr) {
      winId();
      windowHandle()->setTransientParent(owner_->windowHandle());
    }
    // A window manager that answers tells us its frame before anyone sees
    // the window; asked now, it answers while the controls are being made.
    frameRequest_ = FrameExtentsRequest::Send(*this);
    x11_ = X11WindowWatch::Start(*this, {
        // Another program destroyed the native window; handled once Qt has
        // finished with the event.
        [this] {
          if (!closing_) QTimer::singleShot(0, this, [this] { LostFromOutside(); });
        },
        [this] { FrameExtentsChanged(); },
    });
  }

  // Takes the controls down while this object is still whole: they tell it
  // when they go.
  ~NativeWindow() override {
    closing_ = true;
    x11_.reset();
    delete scroll_;
  }

  void Detach() { events_ = nullptr; }
  QWidget* Content() const { return content_; }
  bool IsDialog() const { return style_ == driver::WindowStyle::Dialog; }
  QWidget* Owner() const { return owner_.data(); }

  void AddControl(QWidget* control) {
    controls_.insert(control);
    control->installEventFilter(this);
    QObject::connect(control, &QObject::destroyed, this, [this, control] { controls_.remove(control); });
  }

  // --- what the client area scrolls over -----------------------------------

  void SetContentExtent(const driver::Size& extent) {
    content_->resize(qMax(0, extent.Width), qMax(0, extent.Height));
  }

  void ScrollIntoView(const driver::Rect& area) {
    const QSize view = scroll_->viewport()->size();
    ScrollBarTo(*scroll_->horizontalScrollBar(), area.Left, area.Width, view.width());
    ScrollBarTo(*scroll_->verticalScrollBar(), area.Top, area.Height, view.height());
  }

  // --- a modal window over this one -----------------------------------------

  // Modal windows over this one nest: the last one given is the one on top.
  // Null: the platform's error box, about to open.
  void PushModal(QWidget* modal) {
    const bool wasBlocked = Blocked();
    modals_.push_back({modal, modal == nullptr});
    if (wasBlocked) return;
    if (QWindow* handle = windowHandle(); handle != nullptr) {
      blockedHandle_ = handle;
      handle->installEventFilter(this);
      // The control under the mouse no longer shows it (as when a modal
      // window opens over it); mouse moves are swallowed from now on.
      QEvent leave(QEvent::Leave);
      QCoreApplication::sendEvent(handle, &leave);
    }
  }

  // The one on top of its kind (the error box, or a modal window).
  void PopModal(bool errorBox) {
    for (auto it = modals_.end(); it != modals_.begin();) {
      --it;
      if (it->errorBox != errorBox) continue;
      modals_.erase(it);
      break;
    }
    if (Blocked()) return;
    if (blockedHandle_) blockedHandle_->removeEventFilter(this);
    blockedHandle_ = nullptr;
  }

  bool Blocked() const { return !modals_.empty(); }

  // --- outer frame at the design bounds -------------------------------------

  void SetOuter(const driver::Rect& outer) {
    wanted_ = outer;
    if (IsDialog()) {
      // A dialog's frame cannot be resized: its client area is fixed. The
      // window manager may frame a window that cannot be resized otherwise
      // than it told before (no resize handle): asked again, it says so
      // before the window is mapped.
      const QSize client(qMax(1, wanted_->Width - frame_.left() - frame_.right()),
                         qMax(1, wanted_->Height - frame_.top() - frame_.bottom()));
      if (client != minimumSize() || client != maximumSize()) {
        setFixedSize(client);
        if (!shownOnce_) frameRequest_ = FrameExtentsRequest::Send(*this);
      }
    }
    ApplyOuter();
  }

  // The client area at the outer bounds `outer` with the frame `frame`; a
  // dialog's keeps its fixed size.
  QRect ClientRectFor(const driver::Rect& outer, const QMargins& frame) const {
    QRect client(outer.Left + frame.left(), outer.Top + frame.top(),
                 qMax(1, outer.Width - frame.left() - frame.right()),
                 qMax(1, outer.Height - frame.top() - frame.bottom()));
    if (IsDialog() && minimumSize() == maximumSize() && !minimumSize().isEmpty()) client.setSize(minimumSize());
    return client;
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

  // What the frame adds, as far as it is known now: the window manager's
  // answer, once it has come.
  driver::Margins Frame() {
    // Waited for only while nothing is placed by it yet; a later answer
    // (to the question asked again once a dialog's size is fixed) comes
    // when the window is shown, and the core is told of it then.
    if (!shownOnce_ && !wanted_) TakeFrameAnswer();
    reported_ = frame_;
    return {frame_.left(), frame_.top(), frame_.right(), frame_.bottom()};
  }

  void ShowAs(driver::ShowState state) {
    if (!shownOnce_) {
      // The native window exists from here on but is not mapped yet; with
      // the frame known, the window appears at its final size.
      winId();
      // Qt names the icon for EWMH task bars only; older ones read the
      // ICCCM name.
      SetIconName(*this, g_applicationTitle);
      TakeFrameAnswer();
      shownOnce_ = true;
      if (frameAnswered_) {
        ApplyOuter();
        // The core placed the window by a frame it was told before the
        // answer came: it places the window anew.
        ReportFrameChange();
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

  void Activate() {
    if (!isVisible()) return;
    MarkBeingActivated(*this);
    activateWindow();
    // The control that had the focus gets it back when the window manager
    // has activated the window, as no keyboard move.
    if (QWidget* focus = focusWidget(); focus != nullptr && isActiveWindow() && !focus->hasFocus())
      focus->setFocus(Qt::ActiveWindowFocusReason);
  }

 protected:
  bool event(QEvent* event) override {
    switch (event->type()) {
      case QEvent::WindowActivate:
        // Ready before the first dialog: one that keys typed ahead close at
        // once is gone before a keyboard made only with it has been told
        // where the keyboard is, and the keys sent to it would be lost.
        WatchWaylandKeys();
        if (Blocked()) {
          // A window under a modal one passes the keyboard on to it, as
          // a disabled owner on Windows does.
          if (QWidget* modal = TopModal(); modal != nullptr && modal->isVisible()) {
            modal->activateWindow();
          }
        }
        if (events_ != nullptr) {
          UpcallFrom scope(this);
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
    UpcallFrom scope(this);
    if (Blocked() || !events_->NativeCloseQuery()) {
      event->ignore();
      return;
    }
    if (events_ != nullptr) events_->NativeClose();
    event->accept();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (Blocked()) {
      // The window system's input comes to the native window first; what
      // is sent to a widget directly comes to the widget.
      const bool ours = watched == blockedHandle_ ||
                        (watched->isWidgetType() &&
                         (watched == this || controls_.contains(static_cast<QWidget*>(watched))));
      if (ours) {
        if (IsTyping(event->type())) {
          HandToModal(*event);
          return true;
        }
        if (IsInput(event->type())) return true;
        if (event->type() == QEvent::Close && watched == blockedHandle_ && event->spontaneous()) return true;
      }
      if (watched == blockedHandle_) return false;
    }
    switch (event->type()) {
      case QEvent::KeyPress: return KeyPress(watched, static_cast<QKeyEvent*>(event));
      default: break;
    }
    return false;
  }

 private:
  QWidget* TopModal() const {
    for (auto it = modals_.rbegin(); it != modals_.rend(); ++it) {
      if (it->errorBox) {
        if (QWidget* box = ErrorBoxOnTop(); box != nullptr) return box;
      } else if (it->window) {
        return it->window.data();
      }
    }
    return nullptr;
  }

  // Typed input that reached this window goes to the modal window's
  // focused control (the one the core gave the focus last, also before the
  // modal window is active), the way the modal window's own keys go there.
  void HandToModal(const QEvent& event) {
    QWidget* modal = TopModal();
    if (modal == nullptr) return;
    QWidget* target = modal->focusWidget() != nullptr ? modal->focusWidget() : modal;
    const std::unique_ptr<QEvent> copy(event.clone());
    QCoreApplication::sendEvent(target, copy.get());
  }

  // The native window was destroyed by another program. There is nothing
  // left to ask whether it may close: it has closed (the main window's
  // close ends the program the ordinary way, with the code 0, a modal
  // window's answers as its close box would).
  void LostFromOutside() {
    if (events_ == nullptr || closing_) return;
    UpcallFrom scope(this);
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
    if (!atControl && controls_.contains(focusWidget())) return false;
    const std::optional<driver::KeyPress> press = ToKeyPress(*event);
    if (!press) return false;
    bool consumed = false;
    if (events_ != nullptr) {
      UpcallFrom scope(this);
      consumed = events_->NativeKeyDown(*press);
    }
    return consumed || press->key == driver::Key::Tab;
  }

  // The answer to the question about the frame, if one was asked and not
  // yet taken.
  bool TakeFrameAnswer() {
    const std::optional<QMargins> frame = frameRequest_.Answer();
    if (!frame) return false;
    frame_ = *frame;
    frameAnswered_ = true;
    RememberFrame(*frame);
    return true;
  }

  // Tells the core that the frame differs from what it was told, once;
  // whether it was told anything.
  bool ReportFrameChange() {
    if (!reported_ || *reported_ == frame_ || events_ == nullptr) return false;
    reported_ = frame_;
    UpcallFrom scope(this);
    events_->NativeFrameChanged();
    return true;
  }

  // Known from the window manager's answer, or learnt once the window was
  // framed; until then frame_ is only a guess.
  bool frameKnown() const { return frameAnswered_ || (shownOnce_ && !fitting_ && !frame_.isNull()); }

  void ApplyOuter() {
    if (!wanted_) return;
    if (frameKnown() || testAttribute(Qt::WA_WState_Created)) {
      // The client area inside the frame known, or else guessed (the last
      // window's); a guess that turns out wrong is corrected once the
      // window is framed.
      setGeometry(ClientRectFor(*wanted_, frame_));
    } else {
      // Before the native window exists Qt places the frame itself.
      resize(ClientRectFor(*wanted_, frame_).size());
      move(wanted_->Left, wanted_->Top);
    }
  }

  // The window manager has framed the window with a frame we did not know
  // beforehand: resize the client area so that the outer frame is as
  // designed. A dialog keeps its client area; the core places it anew.
  void FitToFrame(std::optional<QMargins> told = std::nullopt) {
    QWindow* handle = windowHandle();
    if (handle == nullptr || !isVisible() || !wanted_) return;
    const QMargins frame = told ? *told : handle->frameMargins();
    if (frame.isNull()) return;
    fitting_ = false;
    RememberFrame(frame);
    if (frame == frame_ || windowState() != Qt::WindowNoState) {
      frame_ = frame;
      return;
    }
    frame_ = frame;
    if (!IsDialog()) setGeometry(ClientRectFor(*wanted_, frame_));
    ReportFrameChange();
  }

  // The window manager set the frame extents anew: an answer that came
  // late, after the window was shown.
  void FrameExtentsChanged() {
    if (!shownOnce_ || closing_) return;
    const std::optional<QMargins> frame = CurrentFrameExtents(*this);
    if (!frame || *frame == frame_) return;
    if (fitting_) {
      FitToFrame(frame);
    } else {
      frame_ = *frame;
      RememberFrame(*frame);
      ReportFrameChange();
    }
  }

  // One bar's position that shows `length` from `start` in a page of
  // `page`: the far end first, so that the near one wins where both cannot
  // show; the bar keeps it within its range.
  static void ScrollBarTo(QScrollBar& bar, int start, int length, int page) {
    int position = bar.value();
    if (start + length > position + page) position = start + length - page;
    if (start < position) position = start;
    bar.setValue(position);
  }

  driver::WindowEvents* events_;
  const driver::WindowStyle style_;
  QPointer<QWidget> owner_;
  QScrollArea* scroll_;
  QWidget* content_;
  QSet<QWidget*> controls_;
  std::optional<driver::Rect> wanted_;
  // The frame the window manager draws, once it has said so (or the last
  // window's until then), and what the core was told of it last.
  QMargins frame_ = LastKnownFrame();
  std::optional<QMargins> reported_;
  FrameExtentsRequest frameRequest_;
  struct Modal {
    QPointer<QWidget> window;
    bool errorBox = false;
  };
  std::vector<Modal> modals_;
  QPointer<QWindow> blockedHandle_;
  bool shownOnce_ = false;
  bool frameAnswered_ = false;
  bool fitting_ = false;
  bool closing_ = false;
  std::unique_ptr<X11WindowWatch> x11_;
};

class WindowPeer final : public driver::WindowPeer {
 public:
  WindowPeer(driver::WindowEvents& events, const driver::WindowOptions& options)
      : window_(new NativeWindow(events, options)) {}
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
    // Its place and size come from the core next: shown without them, Qt
    // would first work out a size of its own from the control's font (a
    // face loaded for a label that has no text yet).
    peer->Widget()->setAttribute(Qt::WA_Resized);
    peer->Widget()->show();
    return peer;
  }
  void SetCaption(const std::string& caption) override { if (window_) window_->setWindowTitle(ToQt(caption)); }
  void SetBounds(const driver::Rect& outer) override { if (window_) window_->SetOuter(outer); }
  driver::Rect Bounds() const override { return window_ ? window_->Outer() : driver::Rect{}; }
  void SetColor(TColor color) override {
    if (!window_) return;
    QPalette pal = window_->palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    window_->setPalette(pal);
  }
  void SetFont(const TFont& font) override { if (window_) window_->setFont(ToQFont(font)); }
  driver::Margins FrameMargins() const override { return window_ ? window_->Frame() : driver::Margins{}; }
  void Show(driver::ShowState state) override { if (window_) window_->ShowAs(state); }
  void Hide() override {
    if (!window_) return;
    // What the window system has sent the window already, still in Qt's
    // queue, would be dropped once the window is deleted (the Space after
    // the Enter that closed a dialog, read while the dialog's loop was
    // ending): it is taken in first, and goes to the window that takes over.
    ModalLoop::TakeInPendingInput();
    QWidget* owner = window_->Owner();
    HideKeepingWaylandKeys(*window_, owner != nullptr ? owner->windowHandle() : nullptr);
  }
  bool Visible() const override { return window_ && window_->isVisible(); }
  void Activate() override { if (window_) window_->Activate(); }
  void SetModalOver(driver::WindowPeer* modal) override {
    if (!window_) return;
    if (modal != nullptr) {
      window_->PushModal(NativeWidget(*modal));
    } else {
      window_->PopModal(false);
    }
  }
  void SetUnderErrorBox(bool under) override {
    if (!window_) return;
    if (under) {
      window_->PushModal(nullptr);
    } else {
      window_->PopModal(true);
    }
  }
  void SetContentExtent(const driver::Size& extent) override { if (window_) window_->SetContentExtent(extent); }
  void ScrollIntoView(const driver::Rect& area) override { if (window_) window_->ScrollIntoView(area); }

  QWidget* Native() const { return window_; }

 private:
  QPointer<NativeWindow> window_;
};

// Qt takes a plain top-level QWidget for a client area ("filler" to a
// screen reader, which passes over it); as a frame (or a dialog) it is
// announced with its title.
QAccessibleInterface* AccessibleWindow(const QString&, QObject* object) {
  if (auto* window = dynamic_cast<NativeWindow*>(object); window != nullptr)
    return new QAccessibleWidget(window, window->IsDialog() ? QAccessible::Dialog : QAccessible::Window);
  return nullptr;
}

}  // namespace

void SetApplicationTitle(const QString& title) { g_applicationTitle = title; }

void KeepTitleEmpty(QWidget& window) {
  // Qt gives a window without a title the application's name on X11.
  if (window.windowTitle().isEmpty()) SetTitle(window, QString());
}

std::unique_ptr<driver::WindowPeer> CreateWindowPeer(driver::WindowEvents& events,
                                                     const driver::WindowOptions& options) {
  static const bool accessibleAsFrame = (QAccessible::installFactory(&AccessibleWindow), true);
  (void)accessibleAsFrame;
  return std::make_unique<WindowPeer>(events, options);
}

QWidget* NativeWidget(const driver::WindowPeer& peer) {
  const auto* ours = dynamic_cast<const WindowPeer*>(&peer);
  return ours != nullptr ? ours->Native() : nullptr;
}

QWidget* WindowBeingActivated() {
  return g_beingActivated && g_beingActivated->isVisible() ? g_beingActivated.data() : nullptr;
}

void MarkBeingActivated(QWidget& window) { g_beingActivated = &window; }

}  // namespace vcl::qt
