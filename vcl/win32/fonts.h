#pragma once
// The layout's fonts as GDI fonts. A height is the character height
// without internal leading, so it goes to GDI as a negative height, scaled
// to the window's density. Where the face is not installed, the first
// installed face of the same kind stands in (a serif for "Times New
// Roman", never a sans), and failing all, GDI's own choice of that kind.
#include <windows.h>

#include <string>

#include "vcl/driver/platform.h"
#include "vcl/graphics.h"

namespace vcl::win32 {

// Whether a face of that name is installed (GDI maps the name to itself).
bool FaceInstalled(const std::wstring& face);

// The font GDI is asked for: the font's own face or its stand-in, at its
// height at `dpi`.
LOGFONTW ToLogFont(const TFont& font, UINT dpi);

// A font object that deletes itself.
class Font {
 public:
  Font() = default;
  Font(const TFont& font, UINT dpi);
  ~Font();
  Font(Font&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Font& operator=(Font&& other) noexcept;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  HFONT Handle() const { return handle_; }

 private:
  HFONT handle_ = nullptr;
};

// The font object of `font` at `dpi`, made once and shared by every control
// (and measurement) that asks for the same: a window has a handful of
// distinct fonts for many controls. It lives as long as the process.
HFONT SharedFont(const TFont& font, UINT dpi);

// One line of `text` in `font`: its advance across and the font's line
// height (tmHeight) down, in design pixels.
driver::Size MeasureText(const TFont& font, const std::string& text, UINT dpi);

// `text` in `font` wrapped at words into lines at most `width` design
// pixels wide, as a wrapping static control draws it: its extent in design
// pixels (an empty text is one empty line).
driver::Size MeasureWrappedText(const TFont& font, const std::string& text, int width, UINT dpi);

}  // namespace vcl::win32
