#include "vcl/win32/fonts.h"

#include <array>
#include <cstring>
#include <cwchar>
#include <deque>

#include "vcl/win32/dpi.h"
#include "vcl/win32/text.h"

namespace vcl::win32 {

namespace {

// The faces Windows has, then the metric-compatible Liberation faces and
// the DejaVu ones that a Linux system under Wine offers.
constexpr std::array<const wchar_t*, 5> kSerif{L"Times New Roman", L"Liberation Serif", L"Tinos", L"DejaVu Serif",
                                               L"Georgia"};
constexpr std::array<const wchar_t*, 5> kSansSerif{L"MS Sans Serif", L"Microsoft Sans Serif", L"Tahoma", L"Arial",
                                                   L"Liberation Sans"};
// Where a bitmap sans face has no size for the density, the scalable face
// nearest to it: Windows' own outline cut of "MS Sans Serif", failing that
// Tahoma (Wine has it too), then the metric-compatible sans faces.
constexpr std::array<const wchar_t*, 4> kScalableSans{L"Microsoft Sans Serif", L"Tahoma", L"Arial",
                                                      L"Liberation Sans"};
constexpr std::array<const wchar_t*, 4> kFixed{L"Courier New", L"Liberation Mono", L"Cousine",
                                               L"DejaVu Sans Mono"};

// Every font is looked at and measured in one memory device context with
// a bitmap of 32-bit colour, as the screen's, so that GDI renders and
// measures its glyphs as for the screen. Not one made from the screen's
// own device context: under Wine, asking for that one costs round trips to
// its server (the visible region, the display's settings), and realizing
// the first font in a context made from it took a millisecond more.
HDC MeasuringDC() {
  static const HDC dc = [] {
    HDC memory = ::CreateCompatibleDC(nullptr);
    if (memory == nullptr) return memory;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    if (HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0); bitmap != nullptr)
      ::SelectObject(memory, bitmap);
    return memory;
  }();
  return dc;
}

// A font object as GDI made it: the face its mapper gave and the metrics.
// Each distinct LOGFONTW is made and looked at once and kept for the
// process: a window has a handful of distinct fonts for many controls, and
// the faces are looked for at the sizes the controls then get, so that the
// very font the look made is the one they share.
struct RealizedFont {
  LOGFONTW asked;
  HFONT handle;
  bool known;  // the face and the metrics were read
  wchar_t face[LF_FACESIZE];
  TEXTMETRICW metrics;
};

// Every byte of a LOGFONTW made here is set (the face padded with zeros),
// so equal bytes are equal fonts.
const RealizedFont& Realize(const LOGFONTW& lf) {
  static std::deque<RealizedFont> made;
  for (const RealizedFont& font : made)
    if (std::memcmp(&font.asked, &lf, sizeof lf) == 0) return font;
  RealizedFont& font = made.emplace_back();
  font.asked = lf;
  font.handle = ::CreateFontIndirectW(&lf);
  if (HDC dc = MeasuringDC(); font.handle != nullptr && dc != nullptr) {
    const HGDIOBJ previous = ::SelectObject(dc, font.handle);
    font.known = ::GetTextFaceW(dc, LF_FACESIZE, font.face) > 0 && ::GetTextMetricsW(dc, &font.metrics);
    ::SelectObject(dc, previous);
  }
  return font;
}

LOGFONTW WithFace(LOGFONTW lf, const std::wstring& face) {
  std::wmemset(lf.lfFaceName, 0, LF_FACESIZE);
  if (face.size() < LF_FACESIZE) std::wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  return lf;
}

// Whether `lf`'s face is installed: asked for by name, GDI's mapper gives
// the face itself where it is and another one where not; which one it gave
// is the answer. (Enumerating the installed families to look for the name
// takes many times as long under Wine.)
bool GivesItsFace(const LOGFONTW& lf) {
  if (lf.lfFaceName[0] == 0) return false;
  const RealizedFont& font = Realize(lf);
  return font.known && ::_wcsicmp(font.face, lf.lfFaceName) == 0;
}

template <std::size_t N>
std::wstring FirstInstalled(const LOGFONTW& lf, const std::array<const wchar_t*, N>& faces) {
  for (const wchar_t* face : faces)
    if (GivesItsFace(WithFace(lf, face))) return face;
  return {};
}

BYTE PitchAndFamily(TFontFamily family) {
  switch (family) {
    case TFontFamily::Serif: return VARIABLE_PITCH | FF_ROMAN;
    case TFontFamily::Fixed: return FIXED_PITCH | FF_MODERN;
    case TFontFamily::SansSerif: break;
  }
  return VARIABLE_PITCH | FF_SWISS;
}

// Whether GDI draws `lf`'s face at `lf`'s character height. An outline
// face has every size; a bitmap face ("MS Sans Serif") only those it was
// drawn in, and GDI gives the nearest one for any other: at 192 dpi the
// texts would stay the size they have at 144. A pixel off is the rounding
// of the scaled height.
bool HasSize(const LOGFONTW& lf) {
  const RealizedFont& font = Realize(lf);
  if (!font.known || (font.metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0) return true;
  const LONG asked = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
  const LONG given = font.metrics.tmHeight - font.metrics.tmInternalLeading;
  return given >= asked - 1 && given <= asked + 1;
}

}  // namespace

bool FaceInstalled(const std::wstring& face) {
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  return face.size() < LF_FACESIZE && GivesItsFace(WithFace(query, face));
}

LOGFONTW ToLogFont(const TFont& font, UINT dpi) {
  LOGFONTW lf{};
  const int height = font.Height < 0 ? -font.Height : font.Height;
  lf.lfHeight = -Scale(height, dpi);
  lf.lfWeight = font.Style.Bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.Style.Italic ? TRUE : FALSE;
  lf.lfUnderline = font.Style.Underline ? TRUE : FALSE;
  lf.lfStrikeOut = font.Style.StrikeOut ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = PitchAndFamily(font.Family);
  // The font's own face where it is installed, else the first installed
  // face of its kind. With none of the kind installed, an empty name leaves
  // the choice to GDI's mapper, which goes by the family given above.
  const LOGFONTW own = WithFace(lf, Wide(font.Name));
  if (GivesItsFace(own)) {
    lf = own;
  } else {
    lf = WithFace(lf, font.Family == TFontFamily::Serif   ? FirstInstalled(lf, kSerif)
                      : font.Family == TFontFamily::Fixed ? FirstInstalled(lf, kFixed)
                                                          : FirstInstalled(lf, kSansSerif));
  }
  if (lf.lfFaceName[0] != 0 && !HasSize(lf)) {
    const std::wstring scalable = font.Family == TFontFamily::Serif   ? FirstInstalled(lf, kSerif)
                                  : font.Family == TFontFamily::Fixed ? FirstInstalled(lf, kFixed)
                                                                      : FirstInstalled(lf, kScalableSans);
    if (!scalable.empty()) lf = WithFace(lf, scalable);
  }
  return lf;
}

Font::Font(const TFont& font, UINT dpi) {
  const LOGFONTW lf = ToLogFont(font, dpi);
  handle_ = ::CreateFontIndirectW(&lf);
}

Font::~Font() {
  if (handle_ != nullptr) ::DeleteObject(handle_);
}

Font& Font::operator=(Font&& other) noexcept {
  if (this != &other) {
    if (handle_ != nullptr) ::DeleteObject(handle_);
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

namespace {
// What Realize keeps for the program's life. (The description is a named
// local, not a temporary, so that GCC 14 does not take the reference for
// one to it.)
const RealizedFont& RealizeAt(const TFont& font, UINT dpi) {
  const LOGFONTW lf = ToLogFont(font, dpi);
  return Realize(lf);
}
}  // namespace

HFONT SharedFont(const TFont& font, UINT dpi) { return RealizeAt(font, dpi).handle; }

driver::Size MeasureText(const TFont& font, const std::string& text, UINT dpi) {
  const RealizedFont& realized = RealizeAt(font, dpi);
  HDC dc = MeasuringDC();
  const HGDIOBJ previous = ::SelectObject(dc, realized.handle);
  const std::wstring wide = Wide(text);
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
  ::SelectObject(dc, previous);
  return {Unscale(extent.cx, dpi), Unscale(realized.metrics.tmHeight, dpi)};
}

driver::Size MeasureWrappedText(const TFont& font, const std::string& text, int width, UINT dpi) {
  const RealizedFont& realized = RealizeAt(font, dpi);
  const std::wstring wide = Wide(text);
  // An empty text is one empty line.
  if (wide.empty()) return {0, Unscale(realized.metrics.tmHeight, dpi)};
  HDC dc = MeasuringDC();
  const HGDIOBJ previous = ::SelectObject(dc, realized.handle);
  RECT extent{0, 0, Scale(width, dpi), 0};
  // The flags a static control with SS_LEFT draws with.
  ::DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &extent,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT);
  ::SelectObject(dc, previous);
  return {Unscale(extent.right - extent.left, dpi), Unscale(extent.bottom - extent.top, dpi)};
}

}  // namespace vcl::win32
