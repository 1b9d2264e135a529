#include "vcl/win32/fonts.h"

#include <array>
#include <cstring>
#include <cwchar>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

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

template <std::size_t N>
std::wstring FirstInstalled(const std::array<const wchar_t*, N>& faces) {
  for (const wchar_t* face : faces)
    if (FaceInstalled(face)) return face;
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
  static std::map<std::tuple<std::wstring, LONG, LONG, BYTE>, bool> known;
  const auto key = std::make_tuple(std::wstring(lf.lfFaceName), lf.lfHeight, lf.lfWeight, lf.lfItalic);
  if (auto it = known.find(key); it != known.end()) return it->second;
  bool fits = true;
  if (HFONT font = ::CreateFontIndirectW(&lf)) {
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ previous = ::SelectObject(screen, font);
    TEXTMETRICW metrics{};
    if (::GetTextMetricsW(screen, &metrics) && (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) == 0) {
      const LONG asked = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
      const LONG given = metrics.tmHeight - metrics.tmInternalLeading;
      fits = given >= asked - 1 && given <= asked + 1;
    }
    ::SelectObject(screen, previous);
    ::ReleaseDC(nullptr, screen);
    ::DeleteObject(font);
  }
  known.emplace(key, fits);
  return fits;
}

}  // namespace

bool FaceInstalled(const std::wstring& face) {
  if (face.empty() || face.size() >= LF_FACESIZE) return false;
  // The installed faces do not change while the program runs.
  static std::map<std::wstring, bool> known;
  if (auto it = known.find(face); it != known.end()) return it->second;
  // Asked for by name, GDI's mapper gives the face itself where it is
  // installed and another one where not; which one it gave is the answer.
  // (Enumerating the installed families to look for the name takes many
  // times as long under Wine.)
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  std::wcsncpy(query.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  bool found = false;
  if (HFONT font = ::CreateFontIndirectW(&query)) {
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ previous = ::SelectObject(screen, font);
    wchar_t matched[LF_FACESIZE] = {};
    found = ::GetTextFaceW(screen, LF_FACESIZE, matched) > 0 && ::_wcsicmp(matched, query.lfFaceName) == 0;
    ::SelectObject(screen, previous);
    ::ReleaseDC(nullptr, screen);
    ::DeleteObject(font);
  }
  known.emplace(face, found);
  return found;
}

std::wstring ResolveFace(const TFont& font) {
  const std::wstring face = Wide(font.Name);
  if (FaceInstalled(face)) return face;
  switch (font.Family) {
    case TFontFamily::Serif: return FirstInstalled(kSerif);
    case TFontFamily::Fixed: return FirstInstalled(kFixed);
    case TFontFamily::SansSerif: break;
  }
  return FirstInstalled(kSansSerif);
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
  // With no face of the kind installed, an empty name leaves the choice to
  // GDI's mapper, which goes by the family given above.
  const std::wstring face = ResolveFace(font);
  std::wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  if (!face.empty() && !HasSize(lf)) {
    const std::wstring scalable = font.Family == TFontFamily::Serif   ? FirstInstalled(kSerif)
                                  : font.Family == TFontFamily::Fixed ? FirstInstalled(kFixed)
                                                                      : FirstInstalled(kScalableSans);
    if (!scalable.empty()) {
      std::wmemset(lf.lfFaceName, 0, LF_FACESIZE);
      std::wcsncpy(lf.lfFaceName, scalable.c_str(), LF_FACESIZE - 1);
    }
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

HFONT SharedFont(const TFont& font, UINT dpi) {
  static std::vector<std::pair<LOGFONTW, HFONT>> made;
  const LOGFONTW lf = ToLogFont(font, dpi);
  // Every byte of a LOGFONTW from ToLogFont is set (the face padded with
  // zeros), so equal bytes are equal fonts.
  for (const auto& [known, handle] : made)
    if (std::memcmp(&known, &lf, sizeof lf) == 0) return handle;
  const HFONT handle = ::CreateFontIndirectW(&lf);
  if (handle != nullptr) made.emplace_back(lf, handle);
  return handle;
}

driver::Size MeasureText(const TFont& font, const std::string& text, UINT dpi) {
  HDC screen = ::GetDC(nullptr);
  HGDIOBJ previous = ::SelectObject(screen, SharedFont(font, dpi));
  const std::wstring wide = Wide(text);
  SIZE extent{};
  ::GetTextExtentPoint32W(screen, wide.c_str(), static_cast<int>(wide.size()), &extent);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(screen, &metrics);
  ::SelectObject(screen, previous);
  ::ReleaseDC(nullptr, screen);
  return {Unscale(extent.cx, dpi), Unscale(metrics.tmHeight, dpi)};
}

driver::Size MeasureWrappedText(const TFont& font, const std::string& text, int width, UINT dpi) {
  HDC screen = ::GetDC(nullptr);
  HGDIOBJ previous = ::SelectObject(screen, SharedFont(font, dpi));
  const std::wstring wide = Wide(text);
  RECT extent{0, 0, Scale(width, dpi), 0};
  if (wide.empty()) {
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(screen, &metrics);
    extent.right = 0;
    extent.bottom = metrics.tmHeight;
  } else {
    // The flags a static control with SS_LEFT draws with.
    ::DrawTextW(screen, wide.c_str(), static_cast<int>(wide.size()), &extent,
                DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT);
  }
  ::SelectObject(screen, previous);
  ::ReleaseDC(nullptr, screen);
  return {Unscale(extent.right - extent.left, dpi), Unscale(extent.bottom - extent.top, dpi)};
}

}  // namespace vcl::win32
