// The user and the window system for the Qt backend: input goes in as Qt's
// platform plug-in hands it to the application (to a window, which gives
// keys to its focus widget), so the backend's own handling runs as it does
// for a person at the keyboard.
#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <list>

#include "tests/contract/native_user.h"
#include "vcl/qt/controls.h"
#include "vcl/qt/window.h"

namespace contract {
namespace {

// Looks through the top-level widgets anew on each call, so no pointer to a box outlives the event
// that closed it. The first visible one counts; null means none is up.
QMessageBox* BoxShown() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible()) return box;
  return nullptr;
}

class QtUser final : public NativeUser {
 public:
  // qWaitFor handles events between its checks of `done`, for at most 5000 ms.
  bool WaitUntil(const std::function<bool()>& done) override { return QTest::qWaitFor(done, 5000); }

  void Settle() override {
    // Handling one event can post another, so a single pass could leave work behind; the next
    // rounds pick that up. Timers not yet due are not waited for.
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
  }

  void TypeKey(vcl::driver::WindowPeer& window, UserKey key) override {
    Qt::Key qtKey = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    switch (key) {
      case UserKey::Tab: qtKey = Qt::Key_Tab; break;
      case UserKey::Return: qtKey = Qt::Key_Return; break;
      case UserKey::KeypadEnter:
        qtKey = Qt::Key_Enter;
        modifiers = Qt::KeypadModifier;
        break;
      case UserKey::Escape: qtKey = Qt::Key_Escape; break;
      case UserKey::Left: qtKey = Qt::Key_Left; break;
      case UserKey::Up: qtKey = Qt::Key_Up; break;
      case UserKey::Right: qtKey = Qt::Key_Right; break;
      case UserKey::Down: qtKey = Qt::Key_Down; break;
      case UserKey::Space: qtKey = Qt::Key_Space; break;
      case UserKey::F2: qtKey = Qt::Key_F2; break;
    }
    QTest::keyClick(WindowOf(window), qtKey, modifiers);
  }

  void TypeText(vcl::driver::WindowPeer& window, const std::string& text) override {
    for (const char c : text) QTest::keyClick(WindowOf(window), c);
  }

  // The widget's centre is mapped to its top-level window: an 80 by 20 widget at (10, 30) has its
  // centre at (39, 9), so the press lands at (49, 39).
  void Click(vcl::driver::ControlPeer& control) override {
    QWidget* widget = static_cast<vcl::qt::ControlPeerBase&>(control).Widget();
    QWidget* top = widget->window();
    // Where the mouse is pressed: the window's, which Qt hands to the
    // widget under it (or not, as its window takes input or not).
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
  }

  // The window gets a close event, so the backend's handler runs and may refuse.
  void CloseBox(vcl::driver::WindowPeer& window) override { WindowOf(window)->close(); }

  void After(int ms, std::function<void()> action) override {
    auto* timer = new QTimer(qApp);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer, action = std::move(action)] {
      // Off the list before the action runs, since the action may call CancelPending or start a
      // modal loop. The timer is still emitting here, hence deleteLater and not delete.
      pending_.remove(timer);
      timer->deleteLater();
      action();
    });
    pending_.push_back(timer);
    timer->start(ms);
  }

  // Looks for a box every 5 ms. Timers also fire inside a box's own loop, which is how the action
  // gets to run while the box blocks its caller. A box already up counts too.
  void OnNextBox(std::function<void()> action) override {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [this, poll, action = std::move(action)] {
      if (BoxShown() == nullptr) return;
      pending_.remove(poll);
      // This timer repeats, and deleteLater takes effect only later: without the stop, an action
      // that runs a loop of its own could be started again by the next tick.
      poll->stop();
      poll->deleteLater();
      action();
    });
    pending_.push_back(poll);
    poll->start(5);
  }

  void CloseBoxShown() override {
    // A QDialog answers Return by clicking its default button.
    if (QMessageBox* box = BoxShown()) QTest::keyClick(box, Qt::Key_Return);
  }

  vcl::driver::Size BoxShownSize() override {
    QMessageBox* box = BoxShown();
    return box != nullptr ? vcl::driver::Size{box->frameGeometry().width(), box->frameGeometry().height()}
                          : vcl::driver::Size{};
  }

  void CancelPending() override {
    for (QTimer* timer : pending_) timer->deleteLater();
    // Until the deferred deletion happens a timer could still fire, so each is stopped as well.
    for (QTimer* timer : pending_) timer->stop();
    pending_.clear();
  }

  vcl::driver::Rect ClientArea(vcl::driver::WindowPeer& window) override {
    // For a top-level widget, geometry() is in screen coordinates and leaves the frame out, unlike
    // frameGeometry().
    const QRect client = vcl::qt::NativeWidget(window)->geometry();
    return {client.x(), client.y(), client.width(), client.height()};
  }

  bool FocusCuesShown(vcl::driver::WindowPeer& window) override {
    // Qt keeps this attribute on the window, not on the focused widget.
    return vcl::qt::NativeWidget(window)->testAttribute(Qt::WA_KeyboardFocusChange);
  }

  ScrollBars ScrollBarsShown(vcl::driver::WindowPeer& window) override {
    const QScrollArea* area = AreaOf(window);
    // isVisible() also needs the ancestors shown, so a hidden window reports neither bar.
    return {area->horizontalScrollBar()->isVisible(), area->verticalScrollBar()->isVisible()};
  }

  vcl::driver::Rect ContentView(vcl::driver::WindowPeer& window) override {
    const QWidget* view = AreaOf(window)->viewport();
    const QPoint at = view->mapTo(vcl::qt::NativeWidget(window), QPoint(0, 0));
    return {at.x(), at.y(), view->width(), view->height()};
  }

  // Scrolling moves the content widget, and mapTo follows it: a control at y 30 in content
  // scrolled down by 40 is reported at y -10.
  vcl::driver::Rect ShownAt(vcl::driver::ControlPeer& control) override {
    const QWidget* widget = WidgetOf(control);
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    return {at.x(), at.y(), widget->width(), widget->height()};
  }

  std::string AccessibleName(vcl::driver::ControlPeer& control) override {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(WidgetOf(control));
    return accessible != nullptr ? accessible->text(QAccessible::Name).toStdString() : "<no accessible object>";
  }

  bool NamedBy(vcl::driver::ControlPeer& control, vcl::driver::ControlPeer& label) override {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(WidgetOf(control));
    if (accessible == nullptr) return false;
    // Asks only for label relations, then compares the underlying widgets, not the accessible
    // interfaces.
    for (const auto& [other, relation] : accessible->relations(QAccessible::Label))
      if (other != nullptr && other->object() == WidgetOf(label)) return true;
    return false;
  }

 private:
  static QWidget* WidgetOf(vcl::driver::ControlPeer& control) {
    return static_cast<vcl::qt::ControlPeerBase&>(control).Widget();
  }
  static QScrollArea* AreaOf(vcl::driver::WindowPeer& window) {
    return vcl::qt::NativeWidget(window)->findChild<QScrollArea*>();
  }
  static QWindow* WindowOf(vcl::driver::WindowPeer& window) {
    QWidget* widget = vcl::qt::NativeWidget(window);
    // Called for its side effect: it makes Qt create the native window, without which
    // windowHandle() can be null.
    widget->winId();
    return widget->windowHandle();
  }

  // Timers whose action has not run yet. qApp is their parent; the list only lets CancelPending
  // find them.
  std::list<QTimer*> pending_;
};

}  // namespace

std::unique_ptr<NativeUser> MakeNativeUser(vcl::driver::Platform&) { return std::make_unique<QtUser>(); }

}  // namespace contract
