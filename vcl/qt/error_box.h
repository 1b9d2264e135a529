#pragma once
// The box in which the program shows an error.
#include <QWidget>
#include <memory>

#include "vcl/driver/platform.h"

namespace vcl::qt {

// The stop icon, the text, one button, over the box's owner, modal as the
// core makes it (the program's windows blocked around it). Returns once
// the box is closed (its button, Enter, Escape, its close box, its native
// window destroyed by another program) or the application ends. Ctrl+C
// copies the copy text the core laid out.
void ShowErrorBox(const driver::ErrorBoxContent& content);

// What the core lays the box's text out by (a box like it, never shown).
std::unique_ptr<driver::ErrorBoxMeasures> MeasureErrorBox(const driver::ErrorBoxContent& content);

// The error box open now that was opened last (null: none), which the
// keys that reach a window under it go to.
QWidget* ErrorBoxOnTop();

}  // namespace vcl::qt
