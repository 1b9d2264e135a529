#include "vcl/qt/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <array>

#include "vcl/qt/text.h"

namespace vcl::qt {
namespace {

struct StandIn {
  const char* face;
  std::array<const char*, 4> candidates;
  QFont::StyleHint kind;
};

// Liberation and the Chrome OS faces (Arimo, Tinos, Cousine) share the
// advance widths of the Windows faces; DejaVu is the last resort on Debian.
constexpr std::array<StandIn, 6> kStandIns{{
    {"MS Sans Serif", {"Liberation Sans", "Arimo", "DejaVu Sans", nullptr}, QFont::SansSerif},
    {"Microsoft Sans Serif", {"Liberation Sans", "Arimo", "DejaVu Sans", nullptr}, QFont::SansSerif},
    {"Arial", {"Liberation Sans", "Arimo", "DejaVu Sans", nullptr}, QFont::SansSerif},
    {"Tahoma", {"Liberation Sans", "Arimo", "DejaVu Sans", nullptr}, QFont::SansSerif},
    {"Times New Roman", {"Liberation Serif", "Tinos", "DejaVu Serif", nullptr}, QFont::Serif},
    {"Courier New", {"Liberation Mono", "Cousine", "DejaVu Sans Mono", nullptr}, QFont::Monospace},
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
bool Installed(const QString& family) {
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
  return installed.contains(family.toCaseFolded());
}

QString Resolve(const QString& face) {
  if (Installed(face)) return face;
  const StandIn* standIn = FindStandIn(face);
  if (standIn != nullptr) {
    for (const char* candidate : standIn->candidates) {
      if (candidate != nullptr && Installed(QLatin1String(candidate))) {
        return QLatin1String(candidate);
      }
    }
  }
  // Let the font matcher pick the platform's face of that kind.
  const QFont::StyleHint kind = standIn != nullptr ? standIn->kind : QFont::SansSerif;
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

QString ResolveFontFamily(const std::string& name) {
  // Asked for every control; the font database does not change while we run.
  static QHash<QString, QString> resolved;
  const QString face = ToQt(name);
  auto it = resolved.constFind(face);
  if (it != resolved.constEnd()) return *it;
  return *resolved.insert(face, Resolve(face));
}

QFont ToQFont(const TFont& font) {
  QFont result(ResolveFontFamily(font.Name));
  // Whole-pixel glyph widths belong to 96 dpi screens; on a scaled one the
  // glyphs are drawn at the screen's size and must be placed by their exact
  // widths, or they run into each other.
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen != nullptr && screen->devicePixelRatio() == 1.0) {
    result.setHintingPreference(QFont::PreferFullHinting);
  }
  if (font.Height != 0) result.setPixelSize(font.Height > 0 ? font.Height : -font.Height);
  result.setBold(font.Style.Bold);
  result.setItalic(font.Style.Italic);
  result.setUnderline(font.Style.Underline);
  result.setStrikeOut(font.Style.StrikeOut);
  return result;
}

}  // namespace vcl::qt
