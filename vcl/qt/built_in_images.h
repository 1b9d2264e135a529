#pragma once
// Images whose pixels a program carries ready to show (premultiplied ARGB32,
// converted from their source files when the program is built), so that
// showing one needs neither an image decoder nor a file-type lookup. The
// window's icon is the one that matters: it is set before the window first
// appears.
#include <QImage>
#include <QString>

namespace vcl::qt {

// Makes `pixels` (width * height values 0xAARRGGBB, premultiplied, row by
// row) known under the resource name `name`. The pixels must live as long as
// the program; they are used in place, never copied. Meant to be called
// during static initialization by a generated source of the program.
void AddBuiltInImage(const char* name, int width, int height, const quint32* pixels);

// The image known under `name`, sharing the built-in pixels; null if the
// program carries none by that name.
QImage BuiltInImage(const QString& name);

}  // namespace vcl::qt
