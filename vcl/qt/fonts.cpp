#include "vcl/qt/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <array>

#include "vcl/qt/text.h"

namespace vcl::qt {
namespace {

struct StandIn {
  const char* face;
  std::array<const char*, 3> candidates;
};

// The Windows faces the program's layout and the input dialog name.
// Liberation and the Chrome OS faces (Arimo, Tinos) share their advance
// widths; DejaVu is the last resort on Debian.
constexpr std::array<StandIn, 2> kStandIns{{
    {"MS Sans Serif", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
    {"Times New Roman", {"Liberation Serif", "Tinos", "DejaVu Serif"}},
}};

const StandIn* FindStandIn(const QString& face) {
  for (const StandIn& s : kStandIns) {
    if (face.compare(QLatin1String(s.face), Qt::CaseInsensitive) == 0) return &s;
  }
  return nullptr;
}

// Whether a face of that family name is installed. QFontDatabase::hasFamily
// would run each name through fontconfig's substitution rules first, a
// pass over its whole configuration per question; the installed names are
// all we ask about, and Qt reads their list for the first text anyway.
const QSet<QString>& InstalledFaces() {
  static const QSet<QString> installed = [] {
    QSet<QString> names;
    for (const QString& entry : QFontDatabase::families()) {
      // A family that more than one foundry supplies is listed once per
      // foundry, as "Family [Foundry]".
      const qsizetype bracket = entry.indexOf(QLatin1String(" ["));
      names.insert((bracket < 0 ? entry : entry.left(bracket)).toCaseFolded());
    }
    return names;
  }();
  return installed;
}

bool Installed(const QString& family) { return InstalledFaces().contains(family.toCaseFolded()); }

QString Resolve(const QString& face, TFontFamily family) {
  if (Installed(face)) return face;
  if (const StandIn* standIn = FindStandIn(face)) {
    for (const char* candidate : standIn->candidates) {
      if (Installed(QLatin1String(candidate))) return QLatin1String(candidate);
    }
  }
  // Let the font matcher pick the platform's face of the font's kind.
  const QFont::StyleHint kind = family == TFontFamily::Serif   ? QFont::Serif
                                : family == TFontFamily::Fixed ? QFont::Monospace
                                                               : QFont::SansSerif;
  QFont probe(kind == QFont::Serif       ? QStringLiteral("serif")
              : kind == QFont::Monospace ? QStringLiteral("monospace")
                                         : QStringLiteral("sans-serif"));
  probe.setStyleHint(kind);
  return QFontInfo(probe).family();
}

}  // namespace

void PrepareFontRendering() {
  // FreeType reads this when Qt first starts it; a setting of the user's
  // own for the interpreter wins.
  QByteArray properties = qgetenv("FREETYPE_PROPERTIES");
  if (properties.contains("interpreter-version")) return;
  if (!properties.isEmpty()) properties += ' ';
  properties += "truetype:interpreter-version=35";
  qputenv("FREETYPE_PROPERTIES", properties);
}

void ReadInstalledFaces() { (void)InstalledFaces(); }

QString ResolveFontFamily(const std::string& name, TFontFamily family) {
  // Asked for every control; the font database does not change while we
  // run. The labels of the first window are measured on a thread of their
  // own (TextMeasures) while the GUI thread makes the window.
  static QMutex mutex;
  static QHash<QPair<QString, int>, QString> resolved;
  const QPair<QString, int> key(ToQt(name), static_cast<int>(family));
  const QMutexLocker lock(&mutex);
  auto it = resolved.constFind(key);
  if (it != resolved.constEnd()) return *it;
  return *resolved.insert(key, Resolve(key.first, family));
}

bool WholePixelGlyphs() {
  // Whole-pixel glyph widths belong to 96 dpi screens; on a scaled one the
  // glyphs are drawn at the screen's size and must be placed by their exact
  // widths, or they run into each other.
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr && screen->devicePixelRatio() == 1.0;
}

QFont ToQFont(const TFont& font) { return ToQFont(font, WholePixelGlyphs()); }

QFont ToQFont(const TFont& font, bool wholePixels) {
  QFont result(ResolveFontFamily(font.Name, font.Family));
  if (wholePixels) result.setHintingPreference(QFont::PreferFullHinting);
  if (font.Height > 0) result.setPixelSize(font.Height);
  result.setBold(font.Style.Bold);
  result.setItalic(font.Style.Italic);
  result.setUnderline(font.Style.Underline);
  result.setStrikeOut(font.Style.StrikeOut);
  return result;
}

}  // namespace vcl::qt
