#include "vcl/qt/modal_loop.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <memory>
#include <vector>

#include "vcl/qt/window.h"

namespace vcl::qt {
namespace {

bool IsWindowSystemInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease: return true;
    default: return false;
  }
}

bool IsKey(QEvent::Type type) { return type == QEvent::KeyPress || type == QEvent::KeyRelease; }

class Hold final : public QObject {
 public:
  static Hold& Instance() {
    static Hold* hold = new Hold;
    return *hold;
  }

  std::vector<ModalLoop*>& Loops() { return loops_; }
  std::vector<bool>& Ending() { return ending_; }

  // Whether input waits now: the loop that processes events was told to
  // end, or pending input is being taken in.
  bool InnermostEnding() const { return takingIn_ || pressesOnTheirWay_ > 0 || (!ending_.empty() && ending_.back()); }

  void PressTaken() {
    Install();
    ++pressesOnTheirWay_;
  }
  void PressLanded() {
    if (pressesOnTheirWay_ == 0) return;
    --pressesOnTheirWay_;
    DeliverSoon();
  }

  template <typename Flush>
  void TakeIn(Flush flush) {
    Install();
    const bool was = takingIn_;
    takingIn_ = true;
    flush();
    takingIn_ = was;
    DeliverSoon();
  }

  void Install() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || installedOn_ == app) return;
    installedOn_ = app;
    app->installEventFilter(this);
  }

  void DeliverSoon() {
    if (held_.empty() || stepPosted_ || QCoreApplication::instance() == nullptr) return;
    stepPosted_ = true;
    QTimer::singleShot(0, this, [this] {
      stepPosted_ = false;
      Step();
    });
  }

  void Drop() { held_.clear(); }

  void Take(QWindow& window, std::unique_ptr<QEvent> event) {
    Install();
    held_.push_back({QPointer<QWindow>(&window), std::move(event)});
    DeliverSoon();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window system delivers its input to the native window (QWindow)
    // first; the widgets get it from there.
    if (!event->spontaneous() || !watched->isWindowType() || !IsWindowSystemInput(event->type())) return false;
    auto* window = static_cast<QWindow*>(watched);
    if (held_.empty() && !InnermostEnding()) {
      // A key the window system sent to a window of ours that has gone
      // since (a dialog closed by the key before it, while the compositor
      // still had it as the keyboard's window) belongs to the window that
      // takes the keyboard next.
      if (!IsKey(event->type()) || window->isVisible()) return false;
      const Held gone{QPointer<QWindow>(window), std::unique_ptr<QEvent>(event->clone())};
      if (QWindow* target = TargetFor(gone); target != nullptr && target != window)
        QCoreApplication::sendEvent(target, gone.event.get());
      return true;
    }
    held_.push_back({QPointer<QWindow>(window), std::unique_ptr<QEvent>(event->clone())});
    return true;
  }

 private:
  struct Held {
    QPointer<QWindow> window;
    std::unique_ptr<QEvent> event;
    // The window it was shown over (a dialog's owner), asked while it stands.
    QPointer<QWindow> over = window ? window->transientParent() : nullptr;
  };

  // One event at a time, each from the loop then running: one that opens
  // a modal window (Space on a button) runs that window's loop, which
  // delivers the next, so the next is on its way before this one goes.
  void Step() {
    if (held_.empty() || InnermostEnding()) return;
    Held next = std::move(held_.front());
    held_.pop_front();
    DeliverSoon();
    if (QWindow* target = TargetFor(next); target != nullptr) QCoreApplication::sendEvent(target, next.event.get());
  }

  // The window the event was meant for, while it is shown; a key meant for
  // a window that has gone goes to the one being activated instead, as
  // keys typed on Windows go to whichever window has the keyboard when
  // they are read. A click on a window that has gone clicks nothing.
  static QWindow* TargetFor(const Held& held) {
    if (held.window && held.window->isVisible()) return held.window;
    if (!IsKey(held.event->type())) return nullptr;
    if (QWidget* next = WindowBeingActivated(); next != nullptr && next->windowHandle() != nullptr)
      return next->windowHandle();
    QWindow* focus = QGuiApplication::focusWindow();
    if (focus != nullptr && focus->isVisible()) return focus;
    // No window of ours has the keyboard yet (a compositor that has not
    // moved it on from the dialog that went): the window the dialog was
    // shown over takes it, as it will take the keyboard.
    return held.over && held.over->isVisible() ? held.over.data() : nullptr;
  }

  std::vector<ModalLoop*> loops_;
  std::vector<bool> ending_;
  std::deque<Held> held_;
  QPointer<QCoreApplication> installedOn_;
  bool stepPosted_ = false;
  bool takingIn_ = false;
  int pressesOnTheirWay_ = 0;
};

}  // namespace

ModalLoop::ModalLoop() {
  Hold& hold = Hold::Instance();
  hold.Install();
  hold.Loops().push_back(this);
  hold.Ending().push_back(false);
}

ModalLoop::~ModalLoop() {
  Hold& hold = Hold::Instance();
  for (std::size_t i = hold.Loops().size(); i-- > 0;) {
    if (hold.Loops()[i] != this) continue;
    hold.Loops().erase(hold.Loops().begin() + static_cast<std::ptrdiff_t>(i));
    hold.Ending().erase(hold.Ending().begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  hold.DeliverSoon();
}

void ModalLoop::Exec() {
  if (!ending_) loop_.exec(QEventLoop::DialogExec);
}

void ModalLoop::End() {
  if (ending_) return;
  ending_ = true;
  Hold& hold = Hold::Instance();
  for (std::size_t i = hold.Loops().size(); i-- > 0;)
    if (hold.Loops()[i] == this) hold.Ending()[i] = true;
  loop_.exit(0);
}

void ModalLoop::EndInnermost() {
  Hold& hold = Hold::Instance();
  for (std::size_t i = hold.Loops().size(); i-- > 0;) {
    if (hold.Ending()[i]) continue;
    hold.Loops()[i]->End();
    return;
  }
}

void ModalLoop::ApplicationEnding() { Hold::Instance().Drop(); }

void ModalLoop::PressTaken() { Hold::Instance().PressTaken(); }
void ModalLoop::PressLanded() { Hold::Instance().PressLanded(); }

void ModalLoop::TakeKey(QWindow& target, std::unique_ptr<QEvent> key) {
  Hold::Instance().Take(target, std::move(key));
}

void ModalLoop::TakeInPendingInput() {
  // One pass of the event loop hands out what the window system's queue
  // holds (and reads what has arrived since); the input among it waits.
  Hold::Instance().TakeIn([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
}

}  // namespace vcl::qt
