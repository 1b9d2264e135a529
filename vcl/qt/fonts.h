#pragma once
// Fonts of the stored layout on the faces installed here. The layout names
// Windows faces; each resolves to the first installed face of a list of
// metric-compatible (or at least similar) ones, so texts keep the widths
// they were designed with.
#include <QFont>
#include <QString>
#include <string>

#include "vcl/graphics.h"

namespace vcl::qt {

// Makes FreeType place glyphs on whole pixels the way Windows does (the
// classic TrueType hinting, with full hinting asked for in ToQFont), so the
// stand-in faces, whose hints copy the Windows faces', take the advance
// widths the layout was designed with. Call before the application exists.
void PrepareFontRendering();

// The installed family that stands for `name`: the face itself when it is
// installed, else the first installed face of its stand-ins, else the
// platform's default face of the font's kind (`family`). On any thread.
QString ResolveFontFamily(const std::string& name, TFontFamily family = TFontFamily::SansSerif);
// Reads which faces are installed, if that has not been done yet: the font
// database's first reading, which takes a few milliseconds. On any thread.
void ReadInstalledFaces();

// The font's height is its em size in design pixels (internal leading
// excluded), which is what a pixel size means to Qt; Qt scales it with the
// screen like every other design pixel. Fully hinted on a 96 dpi screen (see
// PrepareFontRendering).
QFont ToQFont(const TFont& font);
// Whether glyphs are placed on whole pixels (full hinting): on a screen
// without scaling. GUI thread only.
bool WholePixelGlyphs();
// ToQFont with that choice made already: on any thread.
QFont ToQFont(const TFont& font, bool wholePixels);

}  // namespace vcl::qt
