// The yardstick for min_max's start-up: the same window with the same ten
// controls, written directly against Qt Widgets with nothing in between (no
// platform layer, no stored layout, no number list). Everything the person
// sees is the same, pixel for pixel (run.sh checks it): title, icon
// name, geometry, texts, the faces min_max's stand-in table picks on Debian
// (Liberation Sans for MS Sans Serif, Liberation Serif for Times New Roman),
// hinted as min_max hints them, the labels at the size min_max measures for
// their texts, the focus in the first box, and the program's icon, loaded
// the ordinary Qt way from the same PNG built in as a resource under its own
// file name (whose suffix spares Qt a MIME lookup).
//
// min_max's stored 400 x 235 is its outer frame, title bar included; Qt
// sizes a window by its client area only, and a bare program cannot know the
// frame before its window is mapped. Under a window manager run.sh learns
// the frame once and hands the client area it leaves in
// BARE_WINDOW_CLIENT_SIZE ("398x210"); without one the client area is the
// whole 400 x 235.
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <cstdio>

namespace {

QSize ClientSize() {
  int width = 0, height = 0;
  const QByteArray given = qgetenv("BARE_WINDOW_CLIENT_SIZE");
  if (std::sscanf(given.constData(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0)
    return {width, height};
  return {400, 235};
}

QFont PixelFont(const char* family, int pixels) {
  QFont font(QString::fromLatin1(family));
  // Whole-pixel glyphs, as min_max draws them at a scale of 1.
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setPixelSize(pixels);
  return font;
}

template <class Control>
Control* Place(QWidget& window, Control* control, int left, int top, int width, int height) {
  control->setParent(&window);
  control->setGeometry(left, top, width, height);
  return control;
}

// A label as wide and as high as its text in its face, measured as min_max
// measures it.
QLabel* Label(QWidget& window, const char* text, int left, int top, const QFont& font) {
  auto* label = new QLabel(QString::fromLatin1(text));
  label->setFont(font);
  const QFontMetrics metrics(font);
  return Place(window, label, left, top, metrics.horizontalAdvance(label->text()), metrics.height());
}

}  // namespace

int main(int argc, char** argv) {
  // The glyph hinting min_max asks FreeType for, and its window class.
  qputenv("FREETYPE_PROPERTIES", "truetype:interpreter-version=35");
  qputenv("RESOURCE_NAME", "min_max");
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("min_max"));
  QGuiApplication::setDesktopFileName(QStringLiteral("min_max"));

  QWidget window;
  window.setWindowTitle(QStringLiteral("Form1"));
  window.setWindowIconText(QStringLiteral("min_max"));
  window.setWindowIcon(QIcon(QStringLiteral(":/min_max.png")));
  window.setFont(PixelFont("Liberation Sans", 11));

  const QFont heading = PixelFont("Liberation Serif", 19);
  const QFont caption = PixelFont("Liberation Serif", 16);
  Label(window, "Wyznaczanie minimum, maksimum oraz sredniej n", 8, 8, heading);
  Label(window, "Minimum", 16, 48, caption);
  Label(window, "Maksimum", 16, 96, caption);
  Label(window, "Srednia", 16, 144, caption);

  auto* edit1 = Place(window, new QLineEdit, 88, 48, 73, 21);
  auto* edit2 = Place(window, new QLineEdit, 88, 96, 73, 21);
  auto* edit3 = Place(window, new QLineEdit, 88, 144, 73, 21);
  auto* enter = Place(window, new QPushButton(QStringLiteral("Wprowadz dane")), 176, 64, 113, 25);
  auto* quit = Place(window, new QPushButton(QStringLiteral("Koniec")), 176, 128, 113, 25);
  auto* compute = Place(window, new QPushButton(QStringLiteral("Oblicz")), 176, 96, 113, 25);
  QWidget::setTabOrder(edit1, edit2);
  QWidget::setTabOrder(edit2, edit3);
  QWidget::setTabOrder(edit3, enter);
  QWidget::setTabOrder(enter, quit);
  QWidget::setTabOrder(quit, compute);
  QObject::connect(quit, &QPushButton::clicked, &app, &QApplication::quit);

  window.move(71, 186);
  window.resize(ClientSize());
  edit1->setFocus();
  window.show();
  window.activateWindow();
  return app.exec();
}
