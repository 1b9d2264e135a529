#pragma once
// The layout's colours on the Windows palette: a system colour is looked up
// when it is painted, so a change of the user's colours shows at once.
#include <windows.h>

#include "vcl/graphics.h"

namespace vcl::win32 {

COLORREF ToColorRef(TColor color);
// A brush of the colour, owned by this module (system colours: the
// system's own brushes); valid for the life of the process.
HBRUSH BrushOf(TColor color);

}  // namespace vcl::win32
