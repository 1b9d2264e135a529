#include "vcl/qt/colors.h"

#include <QApplication>
#include <QPalette>

namespace vcl::qt {
namespace {

QPalette::ColorRole SystemColorRole(TColor color) {
  switch (color & 0xFFu) {
    case clWindow & 0xFFu: return QPalette::Base;
    case clWindowText & 0xFFu: return QPalette::WindowText;
    case clBtnText & 0xFFu: return QPalette::ButtonText;
    case 0x0D: return QPalette::Highlight;        // clHighlight
    case 0x0E: return QPalette::HighlightedText;  // clHighlightText
    case 0x10: return QPalette::Dark;             // clBtnShadow
    case 0x14: return QPalette::Light;            // clBtnHighlight
    case 0x17: return QPalette::ToolTipText;      // clInfoText
    case 0x18: return QPalette::ToolTipBase;      // clInfoBk
    case clBtnFace & 0xFFu:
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
