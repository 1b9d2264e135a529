// Build tool of the Qt backend: turns an image file into a C++ source that
// carries its pixels ready to show (premultiplied ARGB32, the form Qt keeps a
// pixmap with an alpha channel in), so the program needs no image decoder.
//   embed_image <image> <output.cpp> <resource name>
#include <QImage>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: embed_image <image> <output.cpp> <resource name>\n");
    return 2;
  }
  const QImage source(QString::fromLocal8Bit(argv[1]));
  if (source.isNull()) {
    std::fprintf(stderr, "embed_image: cannot read the image %s\n", argv[1]);
    return 1;
  }
  // The same conversion Qt applies when the file is loaded as a pixmap at
  // run time, so the window shows exactly the pixels it would have shown.
  const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);

  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) {
    std::fprintf(stderr, "embed_image: cannot write %s\n", argv[2]);
    return 1;
  }
  const QString file = QString::fromLocal8Bit(argv[1]).section(u'/', -1);
  std::fprintf(out,
               "// Generated from %s by embed_image; edit the image, not this file.\n"
               "#include \"vcl/qt/built_in_images.h\"\n\n"
               "namespace {\n\n"
               "const quint32 kPixels[%d * %d] = {\n",
               file.toLocal8Bit().constData(), image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      std::fprintf(out, "%s0x%08x,", x % 8 == 0 ? "\n" : " ", static_cast<unsigned>(row[x]));
    }
  }
  std::fprintf(out,
               "\n};\n\n"
               "const bool kAdded = (vcl::qt::AddBuiltInImage(\"%s\", %d, %d, kPixels), true);\n\n"
               "}  // namespace\n",
               argv[3], image.width(), image.height());
  const bool written = std::fflush(out) == 0 && std::ferror(out) == 0;
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "embed_image: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
