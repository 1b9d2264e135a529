#include "vcl/qt/wayland_keys.h"

#include <QWidget>
#include <QWindow>
#include <QtGlobal>

#if defined(MIN_MAX_HAVE_WAYLAND_KEYS) && QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <cstdint>
#include <cstring>
#include <memory>

#include "vcl/qt/modal_loop.h"

namespace vcl::qt {
namespace {

// Qt's key for a key symbol, as Qt's own keyboard makes it.
int QtKey(xkb_keysym_t sym) {
  static constexpr struct {
    xkb_keysym_t sym;
    int key;
  } kKeys[] = {
      {XKB_KEY_Escape, Qt::Key_Escape},       {XKB_KEY_Tab, Qt::Key_Tab},
      {XKB_KEY_ISO_Left_Tab, Qt::Key_Backtab}, {XKB_KEY_BackSpace, Qt::Key_Backspace},
      {XKB_KEY_Return, Qt::Key_Return},       {XKB_KEY_KP_Enter, Qt::Key_Enter},
      {XKB_KEY_Insert, Qt::Key_Insert},       {XKB_KEY_KP_Insert, Qt::Key_Insert},
      {XKB_KEY_Delete, Qt::Key_Delete},       {XKB_KEY_KP_Delete, Qt::Key_Delete},
      {XKB_KEY_Home, Qt::Key_Home},           {XKB_KEY_KP_Home, Qt::Key_Home},
      {XKB_KEY_End, Qt::Key_End},             {XKB_KEY_KP_End, Qt::Key_End},
      {XKB_KEY_Left, Qt::Key_Left},           {XKB_KEY_KP_Left, Qt::Key_Left},
      {XKB_KEY_Up, Qt::Key_Up},               {XKB_KEY_KP_Up, Qt::Key_Up},
      {XKB_KEY_Right, Qt::Key_Right},         {XKB_KEY_KP_Right, Qt::Key_Right},
      {XKB_KEY_Down, Qt::Key_Down},           {XKB_KEY_KP_Down, Qt::Key_Down},
      {XKB_KEY_Page_Up, Qt::Key_PageUp},      {XKB_KEY_KP_Page_Up, Qt::Key_PageUp},
      {XKB_KEY_Page_Down, Qt::Key_PageDown},  {XKB_KEY_KP_Page_Down, Qt::Key_PageDown},
      {XKB_KEY_Shift_L, Qt::Key_Shift},       {XKB_KEY_Shift_R, Qt::Key_Shift},
      {XKB_KEY_Control_L, Qt::Key_Control},   {XKB_KEY_Control_R, Qt::Key_Control},
      {XKB_KEY_Alt_L, Qt::Key_Alt},           {XKB_KEY_Alt_R, Qt::Key_Alt},
      {XKB_KEY_ISO_Level3_Shift, Qt::Key_AltGr}, {XKB_KEY_Super_L, Qt::Key_Super_L},
      {XKB_KEY_Super_R, Qt::Key_Super_R},     {XKB_KEY_Meta_L, Qt::Key_Meta},
      {XKB_KEY_Meta_R, Qt::Key_Meta},         {XKB_KEY_Caps_Lock, Qt::Key_CapsLock},
      {XKB_KEY_Num_Lock, Qt::Key_NumLock},    {XKB_KEY_Menu, Qt::Key_Menu},
  };
  for (const auto& entry : kKeys)
    if (entry.sym == sym) return entry.key;
  if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F35) return Qt::Key_F1 + static_cast<int>(sym - XKB_KEY_F1);
  // A symbol for a character is that character's key, a letter's in upper case.
  const std::uint32_t character = xkb_keysym_to_utf32(sym);
  if (character >= 0x20 && character != 0x7f) return static_cast<int>(QChar::toUpper(char32_t{character}));
  return Qt::Key_unknown;
}

Qt::KeyboardModifiers Modifiers(xkb_state* state, xkb_keysym_t sym) {
  const auto active = [state](const char* name) {
    return xkb_state_mod_name_is_active(state, name, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  Qt::KeyboardModifiers modifiers;
  if (active(XKB_MOD_NAME_SHIFT)) modifiers |= Qt::ShiftModifier;
  if (active(XKB_MOD_NAME_CTRL)) modifiers |= Qt::ControlModifier;
  if (active(XKB_MOD_NAME_ALT)) modifiers |= Qt::AltModifier;
  if (active(XKB_MOD_NAME_LOGO)) modifiers |= Qt::MetaModifier;
  if (sym >= XKB_KEY_KP_Space && sym <= XKB_KEY_KP_9) modifiers |= Qt::KeypadModifier;
  return modifiers;
}

class KeyboardBesideQt {
 public:
  static KeyboardBesideQt* Instance() { return instance_; }

  static void Start() {
    if (instance_ != nullptr || qGuiApp == nullptr) return;
    auto* wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    if (wayland == nullptr || wayland->display() == nullptr) return;
    instance_ = new KeyboardBesideQt(wayland->display());
  }

  // `going` is about to be hidden, which destroys its surface. Qt names no
  // window's surface in its public interface, but it activates a window
  // when its keyboard arrives there: `going` has the keyboard if Qt
  // activated it and the keyboard has not moved since.
  void Going(QWindow& going, QWindow* heir) {
    going_ = focus_ != nullptr && activated_ == &going && focus_ == focusAtActivation_;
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
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, [this](QWindow* window) {
      activated_ = window;
      focusAtActivation_ = focus_;
    });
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
  static void Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
    auto* self = static_cast<KeyboardBesideQt*>(data);
    if (self->qtHasKeyboard_ || !self->known_ || self->state_ == nullptr || !self->heir_ ||
        !self->heir_->isVisible())
      return;
    // Qt drops this one: it goes to the window that takes over, as Qt
    // would have made it, behind the input that waits already and ahead of
    // what Qt reads after it.
    const xkb_keycode_t code = key + 8;
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(self->state_, code);
    char text[64] = {};
    xkb_state_key_get_utf8(self->state_, code, text, sizeof text);
    const QEvent::Type type = state == WL_KEYBOARD_KEY_STATE_PRESSED ? QEvent::KeyPress : QEvent::KeyRelease;
    ModalLoop::TakeKey(*self->heir_, std::make_unique<QKeyEvent>(type, QtKey(sym), Modifiers(self->state_, sym), code,
                                                                 sym, 0, QString::fromUtf8(text)));
  }
  static void ModifiersChanged(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                               std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
    auto* self = static_cast<KeyboardBesideQt*>(data);
    if (self->state_ != nullptr) xkb_state_update_mask(self->state_, depressed, latched, locked, 0, 0, group);
  }
  static void RepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

  static constexpr wl_registry_listener kRegistryListener = {Global, GlobalRemove};
  static constexpr wl_seat_listener kSeatListener = {Capabilities, SeatName};
  static constexpr wl_keyboard_listener kKeyboardListener = {Keymap, Enter, Leave, Key, ModifiersChanged, RepeatInfo};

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
  // The window Qt activated last, and where the keyboard was then.
  QPointer<QWindow> activated_;
  void* focusAtActivation_ = nullptr;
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

#else

namespace vcl::qt {

void WatchWaylandKeys() {}

void HideKeepingWaylandKeys(QWidget& going, QWindow*) { going.hide(); }

}  // namespace vcl::qt

#endif
