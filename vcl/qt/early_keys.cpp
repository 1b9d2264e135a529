#include "vcl/qt/early_keys.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <cstdint>
#include <optional>

#ifdef MIN_MAX_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace vcl::qt {

#ifdef MIN_MAX_HAVE_XCB
namespace {

xcb_connection_t* X11Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

// The keys an entry can use, by their X keysym.
struct NamedKey {
  std::uint32_t keysym;
  int key;
  const char* text;
  bool keypad;
};
constexpr NamedKey kNamedKeys[] = {
    {0xff0d, Qt::Key_Return, "\r", false},   {0xff8d, Qt::Key_Enter, "\r", true},
    {0xff1b, Qt::Key_Escape, "\x1b", false}, {0xff08, Qt::Key_Backspace, "\b", false},
    {0xff09, Qt::Key_Tab, "\t", false},      {0xfe20, Qt::Key_Backtab, "", false},
    {0xffff, Qt::Key_Delete, "\x7f", false}, {0xff50, Qt::Key_Home, "", false},
    {0xff51, Qt::Key_Left, "", false},       {0xff52, Qt::Key_Up, "", false},
    {0xff53, Qt::Key_Right, "", false},      {0xff54, Qt::Key_Down, "", false},
    {0xff57, Qt::Key_End, "", false},        {0xffab, Qt::Key_Plus, "+", true},
    {0xffad, Qt::Key_Minus, "-", true},      {0xffac, Qt::Key_Comma, ",", true},
    {0xffae, Qt::Key_Period, ".", true},
};

}  // namespace

// Key events of the X server for the program's other windows, taken before
// Qt reads them (and would drop them for a blocked window); turned into Qt
// keys through the server's keyboard mapping.
class EarlyKeys::Native final : public QAbstractNativeEventFilter {
 public:
  Native(EarlyKeys& owner, xcb_connection_t* connection, xcb_window_t dialog)
      : owner_(owner), connection_(connection), dialog_(dialog) {
    qApp->installNativeEventFilter(this);
  }
  ~Native() override {
    if (qApp != nullptr) qApp->removeNativeEventFilter(this);
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t kind = event->response_type & 0x7F;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (key->event == dialog_) return false;  // the dialog has the keyboard: Qt delivers it
    if (kind == XCB_KEY_PRESS) {
      if (std::optional<Key> translated = Translate(*key)) owner_.Hold(*translated, Source::Server);
    }
    return true;
  }

 private:
  std::optional<Key> Translate(const xcb_key_press_event_t& event) const {
    // Asked for each key: a tool that types may remap a key just for it.
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, event.detail, 1), nullptr);
    if (reply == nullptr) return std::nullopt;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perKey = reply->keysyms_per_keycode;
    const bool shift = (event.state & XCB_MOD_MASK_SHIFT) != 0;
    const bool numLock = (event.state & XCB_MOD_MASK_2) != 0;
    const xcb_keysym_t plain = perKey > 0 ? syms[0] : 0;
    const xcb_keysym_t shifted = perKey > 1 && syms[1] != 0 ? syms[1] : plain;
    std::free(reply);

    Key key;
    if (shift) key.modifiers |= Qt::ShiftModifier;
    if (event.state & XCB_MOD_MASK_CONTROL) key.modifiers |= Qt::ControlModifier;
    if (event.state & XCB_MOD_MASK_1) key.modifiers |= Qt::AltModifier;
    // The keypad's digits need Num Lock; their other meaning is a move.
    const bool keypadDigit = shifted >= 0xffb0 && shifted <= 0xffb9;
    xcb_keysym_t sym = (keypadDigit ? numLock != shift : shift) ? shifted : plain;
    if (sym >= 0xffb0 && sym <= 0xffb9) {
      key.key = Qt::Key_0 + static_cast<int>(sym - 0xffb0);
      key.text = QChar(u'0' + static_cast<char16_t>(sym - 0xffb0));
      key.modifiers |= Qt::KeypadModifier;
      return key;
    }
    for (const NamedKey& named : kNamedKeys) {
      if (named.keysym != sym) continue;
      key.key = named.key;
      key.text = QString::fromLatin1(named.text);
      if (named.keypad) key.modifiers |= Qt::KeypadModifier;
      return key;
    }
    char32_t c = 0;
    if ((sym >= 0x20 && sym <= 0x7e) || (sym >= 0xa0 && sym <= 0xff)) c = sym;
    if (sym >= 0x01000100 && sym <= 0x0110ffff) c = sym - 0x01000000;
    if (c == 0) return std::nullopt;
    const QString text = QString::fromUcs4(&c, 1);
    key.text = (event.state & XCB_MOD_MASK_LOCK) != 0 ? text.toUpper() : text;
    key.key = text.toUpper().at(0).unicode();
    return key;
  }

  EarlyKeys& owner_;
  xcb_connection_t* connection_;
  xcb_window_t dialog_;
};
#else
class EarlyKeys::Native {};
#endif

EarlyKeys::EarlyKeys(QWidget& dialog) : dialog_(&dialog) {
#ifdef MIN_MAX_HAVE_XCB
  if (xcb_connection_t* connection = X11Connection())
    native_ = std::make_unique<Native>(*this, connection, static_cast<xcb_window_t>(dialog.winId()));
#endif
  qApp->installEventFilter(this);
  // Input the toolkit has already read goes out now, while the windows it
  // was meant for are not blocked yet: its keys are held, and clicks on
  // the program's windows count as made while the dialog is open.
  draining_ = true;
  QCoreApplication::processEvents();
  draining_ = false;
}

EarlyKeys::~EarlyKeys() { Stop(); }

void EarlyKeys::DialogRunning() {
  running_ = true;
  HandOn();
  if (dialog_ && QApplication::activeWindow() == dialog_.data()) Stop();
}

void EarlyKeys::Hold(Key key, Source source) {
  if (stopped_) return;
  // In the order they were typed. What the toolkit had read before the
  // hold began is older than anything read from the server since, though
  // it may come out of the toolkit's queue later.
  if (source == Source::ToolkitQueue) {
    held_.insert(held_.begin() + static_cast<std::ptrdiff_t>(fromQueue_), std::move(key));
    ++fromQueue_;
  } else {
    held_.push_back(std::move(key));
  }
  if (running_) HandOn();
}

void EarlyKeys::HandOn() {
  while (!held_.empty() && dialog_ && dialog_->isVisible()) {
    const Key key = held_.front();
    held_.erase(held_.begin());
    if (fromQueue_ > 0) --fromQueue_;
    QWidget* target = dialog_->focusWidget() != nullptr ? dialog_->focusWidget() : dialog_.data();
    QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key.key, key.modifiers, key.text);
    if (dialog_ && dialog_->isVisible()) QCoreApplication::sendEvent(target, &release);
  }
}

void EarlyKeys::Stop() {
  if (stopped_) return;
  stopped_ = true;
  native_.reset();
  if (qApp != nullptr) qApp->removeEventFilter(this);
  held_.clear();
}

bool EarlyKeys::eventFilter(QObject* watched, QEvent* event) {
  if (stopped_ || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  const bool elsewhere = !dialog_ || widget->window() != dialog_.data();
  switch (event->type()) {
    case QEvent::KeyPress:
      if (!elsewhere) return false;
      {
        const auto* key = static_cast<QKeyEvent*>(event);
        Hold({key->key(), key->modifiers(), key->text()}, Source::ToolkitQueue);
      }
      return true;
    case QEvent::KeyRelease: return elsewhere;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: return draining_ && elsewhere;
    case QEvent::WindowActivate:
      // From here on the dialog has the keyboard and Qt delivers its keys.
      if (widget == dialog_.data() && running_) {
        HandOn();
        Stop();
      }
      return false;
    default: return false;
  }
}

}  // namespace vcl::qt
