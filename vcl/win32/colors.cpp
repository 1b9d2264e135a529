#include "vcl/win32/colors.h"

#include <map>

namespace vcl::win32 {

COLORREF ToColorRef(TColor color) {
  if (IsSystemColor(color)) return ::GetSysColor(static_cast<int>(color & 0xFF));
  // An RGB colour is stored as 0x00BBGGRR, as a COLORREF is.
  return static_cast<COLORREF>(color & 0x00FFFFFF);
}

HBRUSH BrushOf(TColor color) {
  if (IsSystemColor(color)) return ::GetSysColorBrush(static_cast<int>(color & 0xFF));
  // Few colours are ever used; each brush is made once.
  static std::map<TColor, HBRUSH> brushes;
  auto [it, added] = brushes.try_emplace(color, nullptr);
  if (added) it->second = ::CreateSolidBrush(ToColorRef(color));
  return it->second;
}

}  // namespace vcl::win32
