#include "vcl/win32/screen.h"

namespace vcl::win32 {

RECT PrimaryWorkArea() {
  RECT area{};
  if (::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) return area;
  return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace vcl::win32
