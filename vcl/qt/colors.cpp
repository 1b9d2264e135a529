#include "vcl/qt/colors.h"

#include <QApplication>
#include <QPalette>

namespace vcl::qt {
namespace {

// The system colours a stored layout can name.
QPalette::ColorRole SystemColorRole(TColor color) {
  switch (color) {
    case clWindow: return QPalette::Base;
    case clWindowText: return QPalette::WindowText;
    case clBtnText: return QPalette::ButtonText;
    case clBtnFace:
    default: return QPalette::Button;
  }
}

}  // namespace

QColor ToQColor(TColor color) {
  if (IsSystemColor(color)) {
    return QApplication::palette().color(QPalette::Active, SystemColorRole(color));
  }
  return QColor(static_cast<int>(color & 0xFFu), static_cast<int>((color >> 8) & 0xFFu),
                static_cast<int>((color >> 16) & 0xFFu));
}

}  // namespace vcl::qt
