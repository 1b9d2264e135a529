// The yardstick for min_max's start-up: the same window with the same ten
// controls, written directly against Qt Widgets with nothing in between (no
// platform layer, no stored layout, no number list). Everything the person
// sees is the same: title, geometry, texts, fonts by the same family names
// (left to fontconfig's own substitutions), and the program's icon, loaded
// the ordinary Qt way from the same PNG built in as a resource under its own
// file name (whose suffix spares Qt a MIME lookup).
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

QFont PixelFont(const char* family, int pixels) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixels);
  return font;
}

template <class Control>
Control* Place(QWidget& window, Control* control, int left, int top, int width, int height) {
  control->setParent(&window);
  control->setGeometry(left, top, width, height);
  return control;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);

  QWidget window;
  window.setWindowTitle(QStringLiteral("Form1"));
  window.setWindowIcon(QIcon(QStringLiteral(":/min_max.png")));
  window.setFont(PixelFont("MS Sans Serif", 11));

  const QFont heading = PixelFont("Times New Roman", 19);
  const QFont caption = PixelFont("Times New Roman", 16);
  Place(window, new QLabel(QStringLiteral("Wyznaczanie minimum, maksimum oraz sredniej n")), 8, 8, 374, 21)
      ->setFont(heading);
  Place(window, new QLabel(QStringLiteral("Minimum")), 16, 48, 56, 19)->setFont(caption);
  Place(window, new QLabel(QStringLiteral("Maksimum")), 16, 96, 67, 19)->setFont(caption);
  Place(window, new QLabel(QStringLiteral("Srednia")), 16, 144, 46, 19)->setFont(caption);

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
  window.resize(400, 235);
  window.show();
  edit1->setFocus();
  return app.exec();
}
