#include "vcl/qt/built_in_images.h"

#include <cstring>
#include <vector>

namespace vcl::qt {
namespace {

struct Entry {
  const char* name;
  int width;
  int height;
  const quint32* pixels;
};

// A function-local list, so that adding during static initialization does
// not depend on the order in which sources are initialized. A program
// carries one or two images: a search through a vector is all it needs.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

void AddBuiltInImage(const char* name, int width, int height, const quint32* pixels) {
  Entries().push_back({name, width, height, pixels});
}

QImage BuiltInImage(const QString& name) {
  const QByteArray key = name.toUtf8();
  for (const Entry& e : Entries()) {
    if (std::strcmp(e.name, key.constData()) == 0) {
      // A read-only image over the pixels: Qt shares them instead of copying.
      return QImage(reinterpret_cast<const uchar*>(e.pixels), e.width, e.height,
                    static_cast<qsizetype>(e.width) * 4, QImage::Format_ARGB32_Premultiplied);
    }
  }
  return {};
}

}  // namespace vcl::qt
