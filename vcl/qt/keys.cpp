#include "vcl/qt/keys.h"

namespace vcl::qt {

std::optional<driver::KeyPress> ToKeyPress(const QKeyEvent& event) {
  using driver::Key;
  driver::KeyPress press;
  const Qt::KeyboardModifiers mods = event.modifiers();
  press.shift = mods.testFlag(Qt::ShiftModifier);
  press.ctrl = mods.testFlag(Qt::ControlModifier);
  press.alt = mods.testFlag(Qt::AltModifier);
  switch (event.key()) {
    case Qt::Key_Tab: press.key = Key::Tab; break;
    // X11 reports Shift+Tab as its own key symbol.
    case Qt::Key_Backtab: press.key = Key::Tab; press.shift = true; break;
    // The main Enter key and the keypad's are one key to the core.
    case Qt::Key_Return:
    case Qt::Key_Enter: press.key = Key::Enter; break;
    case Qt::Key_Escape: press.key = Key::Escape; break;
    case Qt::Key_Left: press.key = Key::Left; break;
    case Qt::Key_Up: press.key = Key::Up; break;
    case Qt::Key_Right: press.key = Key::Right; break;
    case Qt::Key_Down: press.key = Key::Down; break;
    default: return std::nullopt;
  }
  return press;
}

}  // namespace vcl::qt
