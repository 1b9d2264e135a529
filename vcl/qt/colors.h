#pragma once
// Colours of the stored layout on Qt's palette: a system colour is the
// matching role of the application's palette at the time it is asked for,
// any other value an RGB triple with red in the low byte.
#include <QColor>

#include "vcl/graphics.h"

namespace vcl::qt {

QColor ToQColor(TColor color);

}  // namespace vcl::qt
