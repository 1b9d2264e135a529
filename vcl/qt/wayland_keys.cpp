#include "vcl/qt/wayland_keys.h"

#include <qpa/qplatformnativeinterface.h>
#include <qpa/qwindowsysteminterface.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <QtGui/private/qxkbcommon_p.h>

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstring>

namespace vcl::qt {
namespace {

class KeyboardBesideQt {
 public:
  static KeyboardBesideQt* Instance() { return instance_; }

  static void Start() {
    if (instance_ != nullptr || QGuiApplication::platformName() != QLatin1String("wayland")) return;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = native != nullptr
                        ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
                        : nullptr;
    if (display == nullptr) return;
    instance_ = new KeyboardBesideQt(display);
  }

  // `going` is about to be hidden, which destroys its surface.
  void Going(QWindow& going, QWindow* heir) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* surface = native != nullptr ? native->nativeResourceForWindow("surface", &going) : nullptr;
    going_ = surface != nullptr && surface == focus_;
    // Also where the keyboard is only now on its way to `going`: the
    // compositor tells of its arrival at a surface that is gone, which Qt
    // ignores, and sends the keys after it there too.
    heir_ = heir;
  }
  void Gone() {
    if (!going_) return;
    going_ = false;
    focus_ = nullptr;
    qtHasKeyboard_ = false;
  }

 private:
  explicit KeyboardBesideQt(wl_display* display) : display_(display) {
    // On Qt's own queue, so that these events come in order with Qt's.
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    wl_display_flush(display_);
  }

  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version) {
    auto* self = static_cast<KeyboardBesideQt*>(data);
    if (self->seat_ != nullptr || std::strcmp(interface, wl_seat_interface.name) != 0) return;
    self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, version < 5 ? version : 5));
    wl_seat_add_listener(self->seat_, &kSeatListener, self);
  }
  static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

  static void Capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto* self = static_cast<KeyboardBesideQt*>(data);
    if (self->keyboard_ != nullptr || (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) == 0) return;
    self->keyboard_ = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(self->keyboard_, &kKeyboardListener, self);
  }
  static void SeatName(void*, wl_seat*, const char*) {}

  static void Keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
    auto* self = static_cast<KeyboardBesideQt*>(data);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
      void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
      if (text != MAP_FAILED) {
        if (self->context_ == nullptr) self->context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        xkb_keymap* keymap =
            self->context_ != nullptr
                ? xkb_keymap_new_from_string(self->context_, static_cast<const char*>(text),
                                             XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)
                : nullptr;
        munmap(text, size);
        if (keymap != nullptr) {
          if (self->state_ != nullptr) xkb_state_unref(self->state_);
          if (self->keymap_ != nullptr) xkb_keymap_unref(self->keymap_);
          self->keymap_ = keymap;
          self->state_ = xkb_state_new(keymap);
        }
      }
    }
    close(fd);
  }

  static void Enter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
    auto* self = static_cast<KeyboardBesideQt*>(data);
    self->focus_ = surface;
    // Qt ignores the keyboard's arrival at a surface it has destroyed.
    self->qtHasKeyboard_ = surface != nullptr;
    self->known_ = true;
  }
  static void Leave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
    auto* self = static_cast<KeyboardBesideQt*>(data);
    self->focus_ = nullptr;
    self->qtHasKeyboard_ = false;
    self->known_ = true;
  }
  static void Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t time, std::uint32_t key,
                  std::uint32_t state) {
    auto* self = static_cast<KeyboardBesideQt*>(data);
    if (self->qtHasKeyboard_ || !self->known_ || self->state_ == nullptr || !self->heir_ ||
        !self->heir_->isVisible())
      return;
    // Qt drops this one: it goes to the window that takes over, as Qt
    // would have made it.
    const xkb_keycode_t code = key + 8;
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(self->state_, code);
    const Qt::KeyboardModifiers modifiers = QXkbCommon::modifiers(self->state_);
    const int qtKey = QXkbCommon::keysymToQtKey(sym, modifiers, self->state_, code);
    const QString text = QXkbCommon::lookupString(self->state_, code);
    const QEvent::Type type = state == WL_KEYBOARD_KEY_STATE_PRESSED ? QEvent::KeyPress : QEvent::KeyRelease;
    QWindowSystemInterface::handleExtendedKeyEvent(self->heir_.data(), time, type, qtKey, modifiers, code, sym, 0,
                                                   text);
  }
  static void Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                        std::uint32_t locked, std::uint32_t group) {
    auto* self = static_cast<KeyboardBesideQt*>(data);
    if (self->state_ != nullptr) xkb_state_update_mask(self->state_, depressed, latched, locked, 0, 0, group);
  }
  static void RepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

  static constexpr wl_registry_listener kRegistryListener = {Global, GlobalRemove};
  static constexpr wl_seat_listener kSeatListener = {Capabilities, SeatName};
  static constexpr wl_keyboard_listener kKeyboardListener = {Keymap, Enter, Leave, Key, Modifiers, RepeatInfo};

  static inline KeyboardBesideQt* instance_ = nullptr;

  wl_display* display_;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  // The surface the keyboard is at, as this keyboard was told.
  void* focus_ = nullptr;
  // Until the keyboard has been told where it is, nothing is caught.
  bool known_ = false;
  bool qtHasKeyboard_ = false;
  bool going_ = false;
  QPointer<QWindow> heir_;
};

}  // namespace

void WatchWaylandKeys() { KeyboardBesideQt::Start(); }

void HideKeepingWaylandKeys(QWidget& going, QWindow* heir) {
  KeyboardBesideQt* keyboard = KeyboardBesideQt::Instance();
  QWindow* handle = going.windowHandle();
  if (keyboard != nullptr && handle != nullptr) keyboard->Going(*handle, heir);
  going.hide();
  if (keyboard != nullptr) keyboard->Gone();
}

}  // namespace vcl::qt
