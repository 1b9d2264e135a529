#pragma once
// Colours and fonts as the stored layout describes them. A colour is either an
// RGB value or one of the system colours, which each backend resolves to its
// platform's own palette at the time it paints.
#include <cstdint>
#include <string>

namespace vcl {

using TColor = std::uint32_t;

// System colours carry this flag; the low byte names the system colour.
inline constexpr TColor kSystemColorFlag = 0x80000000u;
inline constexpr TColor clWindowText = kSystemColorFlag | 0x08;
inline constexpr TColor clWindow = kSystemColorFlag | 0x05;
inline constexpr TColor clBtnFace = kSystemColorFlag | 0x0F;
inline constexpr TColor clBtnText = kSystemColorFlag | 0x12;

constexpr bool IsSystemColor(TColor c) { return (c & kSystemColorFlag) != 0; }

enum class TFontCharset : std::uint8_t { Default = 1 };  // DEFAULT_CHARSET

struct TFontStyles {
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  bool operator==(const TFontStyles&) const = default;
};

// The kind of face a font asks for, so that where its face is missing the
// platform takes one of the same kind (a serif for "Times New Roman").
enum class TFontFamily : std::uint8_t { SansSerif, Serif, Fixed };

struct TFont {
  std::string Name = "MS Sans Serif";
  TFontFamily Family = TFontFamily::SansSerif;
  int Height = 11;  // character height in pixels at 96 dpi, internal leading excluded
  TColor Color = clWindowText;
  TFontCharset Charset = TFontCharset::Default;
  TFontStyles Style;
  bool operator==(const TFont&) const = default;
};

}  // namespace vcl
