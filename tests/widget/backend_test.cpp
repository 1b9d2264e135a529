// The Qt backend on its own, driven through the seam the way the core drives
// it, with recording stand-ins for the core's up-calls.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <malloc.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/error_box_content.h"
#include "tests/support/recording_events.h"
#include "tests/support/small_form.h"
#include "vcl/driver/platform.h"
#include "vcl/qt/built_in_images.h"
#include "vcl/qt/colors.h"
#include "vcl/qt/controls.h"
#include "vcl/qt/error_box.h"
#include "vcl/qt/fonts.h"
#include "vcl/qt/frame_extents.h"
#include "vcl/qt/keys.h"
#include "vcl/qt/session_end.h"
#include "vcl/qt/text_measures.h"
#include "vcl/qt/window.h"
#include "widget_support.h"

using namespace vcl::driver;
using widget_test::OnNextModal;
using widget_test::PressKey;
using widget_test::TypeText;

namespace vcl::driver {
char* toString(const Rect& r) {
  return qstrdup(QStringLiteral("Rect(%1, %2, %3 x %4)").arg(r.Left).arg(r.Top).arg(r.Width).arg(r.Height).toUtf8());
}
char* toString(const Margins& m) {
  return qstrdup(QStringLiteral("Margins(%1, %2, %3, %4)").arg(m.Left).arg(m.Top).arg(m.Right).arg(m.Bottom).toUtf8());
}
}  // namespace vcl::driver

namespace {

using seam_test::RecordingControl;
using seam_test::RecordingPlatform;
using seam_test::RecordingWindow;

QWidget* WidgetOf(const std::unique_ptr<ControlPeer>& peer) {
  return static_cast<vcl::qt::ControlPeerBase*>(peer.get())->Widget();
}

// A window like the program's, and the widget that is it.
struct SmallForm : seam_test::SmallFormBase {
  QWidget* native = nullptr;

  explicit SmallForm(Platform& platform, const WindowOptions& options = {})
      : SmallFormBase(platform, options, {}), native(vcl::qt::NativeWidget(*window)) {}

  bool ShowAndActivate() {
    window->Show(ShowState::Normal);
    return QTest::qWaitForWindowActive(native);
  }
};

QImage Grab(QWidget* widget) { return widget->grab().toImage(); }

}  // namespace

class BackendTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Platform> platform_;
  RecordingPlatform platformEvents_;

 private slots:
  void initTestCase() {
    static const quint32 pixels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    vcl::qt::AddBuiltInImage("BUILTIN_TEST_ICON", 2, 2, pixels);
    platform_ = CreatePlatform();
    platform_->Start(platformEvents_, {"backend_test", "BUILTIN_TEST_ICON"});
  }
  void cleanupTestCase() {
    platform_->Shutdown();
    platform_.reset();
  }
  void cleanup() { QVERIFY(!widget_test::ModalMissed()); }

  // The error box as the core shows it: the window under it blocked, the
  // box over it, the activation given back afterwards.
  ModalEnd ShowErrorBoxOver(SmallForm& form, const std::string& message) {
    form.window->SetUnderErrorBox(true);
    const ModalEnd end = platform_->ShowErrorBox(test_support::ErrorBox("min_max", message, form.window.get()));
    form.window->SetUnderErrorBox(false);
    form.window->Activate();
    return end;
  }

  void programFileAndApplicationName() {
    QCOMPARE(QString::fromStdString(platform_->ProgramFileName()), QCoreApplication::applicationFilePath());
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("widget_backend"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("widget_backend"));
    // The application name must not be appended to window titles.
    QVERIFY(QGuiApplication::applicationDisplayName() == QCoreApplication::applicationName());
    QCOMPARE(platform_->StartupShowState(), ShowState::Normal);
  }

  void fontsResolveToInstalledFaces_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Times New Roman 19") << "Times New Roman" << 19 << "Liberation Serif";
    QTest::newRow("Times New Roman 16") << "Times New Roman" << 16 << "Liberation Serif";
    QTest::newRow("MS Sans Serif 11") << "MS Sans Serif" << 11 << "Liberation Sans";
    QTest::newRow("installed face kept") << "DejaVu Sans" << 11 << "DejaVu Sans";
  }
  void fontsResolveToInstalledFaces() {
    QFETCH(QString, face);
    QFETCH(int, height);
    QFETCH(QString, expected);
    vcl::TFont font;
    font.Name = face.toStdString();
    font.Height = height;
    const QFontInfo info(vcl::qt::ToQFont(font));
    QCOMPARE(info.family(), expected);
    QCOMPARE(info.pixelSize(), height);
  }

  void unknownFaceFallsBackToAnInstalledOne() {
    const QString family = vcl::qt::ResolveFontFamily("No Such Face At All");
    QVERIFY(QFontDatabase::hasFamily(family));
  }

  // A face that is missing, with no stand-in of its own, resolves to an
  // installed face of the kind its font asks for.
  void missingFaceFallsBackToOneOfItsKind() {
    const QString sans = vcl::qt::ResolveFontFamily("No Such Face", vcl::TFontFamily::SansSerif);
    const QString serif = vcl::qt::ResolveFontFamily("No Such Face", vcl::TFontFamily::Serif);
    const QString fixed = vcl::qt::ResolveFontFamily("No Such Face", vcl::TFontFamily::Fixed);
    for (const QString& family : {sans, serif, fixed}) QVERIFY2(QFontDatabase::hasFamily(family), qPrintable(family));
    QVERIFY2(serif != sans, qPrintable(serif));
    // Told by the glyphs' advances, not by QFontDatabase::isFixedPitch:
    // fontconfig marks some monospaced faces (Noto Sans Mono) as proportional.
    const auto monospaced = [](const QString& family) {
      QFont font(family);
      font.setPixelSize(20);
      const QFontMetrics metrics(font);
      return metrics.horizontalAdvance(u'i') == metrics.horizontalAdvance(u'M') &&
             metrics.horizontalAdvance(u'M') == metrics.horizontalAdvance(u'.');
    };
    QVERIFY2(monospaced(fixed), qPrintable(fixed));
    QVERIFY2(!monospaced(sans), qPrintable(sans));
    // ToQFont takes the font's own family.
    vcl::TFont font;
    font.Name = "No Such Face";
    font.Family = vcl::TFontFamily::Fixed;
    QCOMPARE(QFontInfo(vcl::qt::ToQFont(font)).family(), fixed);
  }

  void fontStyles() {
    vcl::TFont font;
    font.Style.Bold = true;
    font.Style.Italic = true;
    font.Style.Underline = true;
    const QFont q = vcl::qt::ToQFont(font);
    QVERIFY(q.bold());
    QVERIFY(q.italic());
    QVERIFY(q.underline());
    QVERIFY(!q.strikeOut());
  }

  void colors_data() {
    QTest::addColumn<quint32>("color");
    QTest::addColumn<QColor>("expected");
    const QPalette app = QApplication::palette();
    QTest::newRow("clBtnFace") << quint32(vcl::clBtnFace) << app.color(QPalette::Button);
    QTest::newRow("clWindow") << quint32(vcl::clWindow) << app.color(QPalette::Base);
    QTest::newRow("clWindowText") << quint32(vcl::clWindowText) << app.color(QPalette::WindowText);
    QTest::newRow("clBtnText") << quint32(vcl::clBtnText) << app.color(QPalette::ButtonText);
    // Red in the low byte, blue in the third.
    QTest::newRow("clRed") << quint32(0x0000FF) << QColor(255, 0, 0);
    QTest::newRow("clBlue") << quint32(0xFF0000) << QColor(0, 0, 255);
    QTest::newRow("mixed") << quint32(0x336699) << QColor(0x99, 0x66, 0x33);
  }
  void colors() {
    QFETCH(quint32, color);
    QFETCH(QColor, expected);
    QCOMPARE(vcl::qt::ToQColor(color), expected);
  }

  void keys_data() {
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("key");  // -1: not the core's
    QTest::addColumn<bool>("shift");
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << int(Key::Tab) << false;
    QTest::newRow("Backtab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << int(Key::Tab) << true;
    QTest::newRow("Backtab without shift") << int(Qt::Key_Backtab) << 0 << int(Key::Tab) << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << 0 << int(Key::Enter) << false;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << int(Key::Enter) << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << int(Key::Escape) << false;
    // A focused button's own press.
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << -1 << false;
    QTest::newRow("Left") << int(Qt::Key_Left) << 0 << int(Key::Left) << false;
    QTest::newRow("Up") << int(Qt::Key_Up) << 0 << int(Key::Up) << false;
    QTest::newRow("Right") << int(Qt::Key_Right) << 0 << int(Key::Right) << false;
    QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::ShiftModifier) << int(Key::Down) << true;
    QTest::newRow("letter") << int(Qt::Key_A) << 0 << -1 << false;
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::AltModifier) << -1 << false;
  }
  void keys() {
    QFETCH(int, qtKey);
    QFETCH(int, modifiers);
    QFETCH(int, key);
    QFETCH(bool, shift);
    const QKeyEvent event(QEvent::KeyPress, qtKey, Qt::KeyboardModifiers(modifiers));
    const std::optional<KeyPress> press = vcl::qt::ToKeyPress(event);
    if (key < 0) {
      QVERIFY(!press.has_value());
      return;
    }
    QVERIFY(press.has_value());
    QCOMPARE(int(press->key), key);
    QCOMPARE(press->shift, shift);
  }

  void outerFrameAtTheDesignBounds() {
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    // The offscreen platform pretends to frame its windows, as a window
    // manager would whose frame nobody was told beforehand: the window
    // learns it after showing and fits its client area into 400 x 235.
    QTRY_COMPARE(form.native->frameGeometry(), QRect(71, 186, 400, 235));
    const QMargins frame = form.native->windowHandle()->frameMargins();
    QCOMPARE(form.native->geometry(), QRect(71, 186, 400, 235) - frame);
    QCOMPARE(form.window->Bounds(), (Rect{71, 186, 400, 235}));
    QCOMPARE(form.native->windowTitle(), QStringLiteral("Form1"));
    QVERIFY(form.window->Visible());
    QCOMPARE(form.native->minimumSize(), QSize(0, 0));
    QCOMPARE(form.native->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(form.events.activations >= 1);
    // The background, also where the scroll area shows no control, is the
    // button face colour.
    const QImage image = Grab(form.native);
    const QColor face = QApplication::palette().color(QPalette::Button);
    QCOMPARE(image.pixelColor(350, 200), face);
    QCOMPARE(image.pixelColor(5, image.height() - 3), face);
  }

  void scrollBarsWhenTheClientAreaIsSmaller() {
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    auto* area = form.native->findChild<QScrollArea*>();
    QVERIFY(area != nullptr);
    // The content is the extent the core gave.
    QCOMPARE(area->widget()->size(), QSize(289, 121));
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    QVERIFY(!area->verticalScrollBar()->isVisible());
    const QRect button = WidgetOf(form.button1)->geometry();

    form.native->resize(200, 100);
    QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
    QVERIFY(area->verticalScrollBar()->isVisible());
    QCOMPARE(WidgetOf(form.button1)->geometry(), button);

    form.native->resize(400, 235);
    QTRY_VERIFY(!area->horizontalScrollBar()->isVisible());
    QVERIFY(!area->verticalScrollBar()->isVisible());
    QCOMPARE(WidgetOf(form.button1)->geometry(), button);
  }

  void focusedControlIsScrolledIntoView() {
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    form.native->resize(120, 60);
    auto* area = form.native->findChild<QScrollArea*>();
    QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
    // The focus arrives; the core brings the control into view.
    form.button2->GiveFocus(vcl::driver::FocusReason::Other);
    QTRY_VERIFY(form.button2->Focused());
    form.window->ScrollIntoView({176, 96, 113, 25});
    QTRY_VERIFY(area->horizontalScrollBar()->value() > 0);
    QVERIFY(area->verticalScrollBar()->value() > 0);
    // As little as needed: the button's bottom comes up to the view's
    // bottom; wider than the view, it shows from its left edge.
    const QWidget* button = WidgetOf(form.button2);
    QCOMPARE(button->mapTo(area->viewport(), QPoint(0, button->height())), QPoint(0, area->viewport()->height()));
  }

  // Qt's own defaulting stays off: which button Enter presses is the core's.
  void buttonsAreNoneOfQtsDefaults() {
    SmallForm form(*platform_);
    auto* button = qobject_cast<QPushButton*>(WidgetOf(form.button1));
    QVERIFY(!button->isDefault());
    QVERIFY(!button->autoDefault());
  }


  // Only the controls that can take the focus take it, by click and by key.
  void focusPolicies() {
    SmallForm form(*platform_);
    QCOMPARE(WidgetOf(form.label)->focusPolicy(), Qt::NoFocus);
    QCOMPARE(WidgetOf(form.edit1)->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(WidgetOf(form.button1)->focusPolicy(), Qt::StrongFocus);
  }


  // The focus that a key moved to a button shows (the style's focus frame);
  // a focus that came otherwise (a click, the window's first focus) shows
  // none until the keyboard has been used in the window, and from then on
  // the cue follows the focus, however it moves, as on Windows.
  void keyboardFocusOnAButtonIsVisible() {
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    QWidget* button1 = WidgetOf(form.button1);
    QWidget* button2 = WidgetOf(form.button2);
    form.edit1->GiveFocus(vcl::driver::FocusReason::Other);
    const QImage plain1 = Grab(button1), plain2 = Grab(button2);

    form.button1->GiveFocus(vcl::driver::FocusReason::Other);
    QVERIFY(form.button1->Focused());
    QCOMPARE(Grab(button1), plain1);

    // Tab, which the core answers by moving the focus.
    form.edit1->GiveFocus(vcl::driver::FocusReason::Other);
    form.events.onKey = [&](const KeyPress& k) {
      if (k.key != Key::Tab) return false;
      form.button1->GiveFocus(vcl::driver::FocusReason::Keyboard);
      return true;
    };
    PressKey(Qt::Key_Tab);
    QVERIFY(form.button1->Focused());
    QVERIFY(Grab(button1) != plain1);

    QTest::mouseClick(button2, Qt::LeftButton);
    QVERIFY(form.button2->Focused());
    QCOMPARE(Grab(button1), plain1);
    QVERIFY(Grab(button2) != plain2);
  }

  // The program writes a text wider than the box while another control has
  // the focus: the box shows it from the first character, so the first ink
  // from the left is the minus sign, a short flat stroke, and not a digit
  // of its end.
  void aWrittenTextShowsFromItsStart() {
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    form.button1->GiveFocus(vcl::driver::FocusReason::Other);
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(form.edit1));
    form.edit1->SetText("-715827882,67");
    // Wider than what the box shows inside its frame.
    QVERIFY(edit->fontMetrics().horizontalAdvance(edit->text()) > edit->width() - 6);
    QCOMPARE(edit->cursorPosition(), 0);

    const QImage image = Grab(edit).convertToFormat(QImage::Format_RGB32);
    const QRect inside = image.rect().adjusted(3, 3, -3, -3);
    auto ink = [&](int x, int y) { return qGray(image.pixel(x, y)) < 110; };
    auto rowsOfInk = [&](int x) {
      QList<int> rows;
      for (int y = inside.top(); y <= inside.bottom(); ++y)
        if (ink(x, y)) rows << y;
      return rows;
    };
    int first = inside.left();
    while (first <= inside.right() && rowsOfInk(first).isEmpty()) ++first;
    QVERIFY2(first <= inside.left() + 4, qPrintable(QString::number(first)));
    int top = inside.bottom(), bottom = inside.top();
    for (int x = first; x <= inside.right() && !rowsOfInk(x).isEmpty(); ++x) {
      top = qMin(top, rowsOfInk(x).first());
      bottom = qMax(bottom, rowsOfInk(x).last());
    }
    QVERIFY2(bottom - top <= 1, qPrintable(QStringLiteral("first stroke %1 rows high").arg(bottom - top + 1)));

    // Typing in the box is the user's own: the caret stays where it is.
    form.edit1->GiveFocus(vcl::driver::FocusReason::Other);
    form.edit1->SetText("12345");
    QCOMPARE(edit->cursorPosition(), 5);
  }

  // A one-line box keeps what comes before the first line break of pasted
  // text, wherever the caret is, as the native one-line edit does.
  void pastingLinesIntoAOneLineBox_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caretAfter");
    QTest::newRow("a terminal's line") << "42\n" << "" << 0 << "42" << 2;
    QTest::newRow("CR LF") << "42\r\n" << "" << 0 << "42" << 2;
    QTest::newRow("several lines") << "42\n17\n" << "" << 0 << "42" << 2;
    QTest::newRow("a line break first") << "\n42" << "" << 0 << "" << 0;
    QTest::newRow("Unicode line separator") << QStringLiteral("4\u20282") << "" << 0 << "4" << 1;
    QTest::newRow("inside a text") << "42\n9" << "abcd" << 2 << "ab42cd" << 4;
    QTest::newRow("one line as it is") << "-15" << "x" << 1 << "x-15" << 4;
  }
  void pastingLinesIntoAOneLineBox() {
    QFETCH(QString, pasted);
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, after);
    QFETCH(int, caretAfter);
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(form.edit1));
    form.edit1->GiveFocus(vcl::driver::FocusReason::Other);
    form.edit1->SetText(before.toStdString());
    edit->setCursorPosition(caret);
    QApplication::clipboard()->setText(pasted);
    PressKey(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), after);
    QCOMPARE(edit->cursorPosition(), caretAfter);
    // The context menu's Paste takes the same road.
    form.edit1->SetText(before.toStdString());
    edit->setCursorPosition(caret);
    edit->paste();
    QCOMPARE(QString::fromStdString(form.edit1->Text()), after);
  }

  void selectionShowsOnlyWhileFocused() {
    // The caret does not blink here: the pictures compared differ in the
    // selection alone, never in the phase of the caret.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    const auto restoreFlashTime = qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    QWidget* edit = WidgetOf(form.edit1);
    form.edit1->SetText("12345");
    form.button1->GiveFocus(vcl::driver::FocusReason::Other);
    const QImage plain = Grab(edit);

    form.edit1->GiveFocus(vcl::driver::FocusReason::Other);
    form.edit1->SelectAll();
    const QImage selected = Grab(edit);
    QVERIFY(selected != plain);

    // Another window takes the activation: the box keeps its selection but
    // no longer has the focus, so the selection must not show.
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(qobject_cast<QLineEdit*>(edit)->hasSelectedText());
    QCOMPARE(Grab(edit), plain);

    other.close();
    form.native->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.native));
    QTRY_VERIFY(form.edit1->Focused());
    QCOMPARE(Grab(edit), selected);
  }

  void labelShowsPlainText() {
    SmallForm form(*platform_);
    form.label->SetText("<b>Minimum</b>");
    auto* label = qobject_cast<QLabel*>(WidgetOf(form.label));
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(QString::fromStdString(form.label->Text()), QStringLiteral("<b>Minimum</b>"));
    QVERIFY(!label->wordWrap());
    QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
  }

  void accessibleName() {
    SmallForm form(*platform_);
    form.edit1->SetAccessibleName("Minimum");
    QCOMPARE(WidgetOf(form.edit1)->accessibleName(), QStringLiteral("Minimum"));
  }

  void windowGoesBeforeItsControls() {
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    QPointer<QWidget> edit = WidgetOf(form.edit1);
    form.window.reset();
    QVERIFY(edit.isNull());
    // What is left of the controls does nothing, and goes quietly.
    form.edit1->SetText("x");
    QCOMPARE(form.edit1->Text(), std::string());
    QVERIFY(!form.edit1->Focused());
  }

  // A control that goes from inside its own click leaves its widget to be
  // deleted once control is back in the loop (Qt is still running that
  // widget's handler); until then the widget reports nothing more to the
  // core, whose control is gone. Any other control goes at once.
  void goneControlsReportNothingMore() {
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    QPointer<QPushButton> button = qobject_cast<QPushButton*>(WidgetOf(form.button1));
    QPointer<QLineEdit> edit = qobject_cast<QLineEdit*>(WidgetOf(form.edit1));
    bool buttonWaited = false, editWent = false;
    int focusIns = -1;
    form.button1Events.onClick = [&] {
      if (form.button1Events.clicks > 1) return;
      focusIns = form.button1Events.focusIns;
      form.button1.reset();
      form.edit1.reset();
      buttonWaited = !button.isNull();
      editWent = edit.isNull();
      if (!buttonWaited) return;
      // What such a widget may still meet before it goes.
      button->click();
      QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
      QCoreApplication::sendEvent(button, &focusIn);
    };
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(buttonWaited);
    QVERIFY(editWent);
    QCOMPARE(form.button1Events.clicks, 1);
    QCOMPARE(form.button1Events.focusIns, focusIns);
    QTRY_VERIFY(button.isNull());
  }

  void aClickMayTakeTheWholeWindowDown() {
    // As the quit button does: the window and its controls go from inside
    // the button's own click, while Qt is still inside that click.
    auto form = std::make_unique<SmallForm>(*platform_);
    QVERIFY(form->ShowAndActivate());
    QPointer<QWidget> window = form->native;
    QPointer<QWidget> button = WidgetOf(form->button1);
    form->button1Events.onClick = [&] { form.reset(); };
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!form);
    QTRY_VERIFY(window.isNull());
    QVERIFY(button.isNull());
  }

  void iconFromBuiltInPixels() {
    // The program carries its icon as ready pixels, named at the start;
    // they must reach every window as they are.
    SmallForm form(*platform_);
    const QIcon icon = form.native->windowIcon();
    QVERIFY(!icon.isNull());
    const QImage shown = icon.pixmap(QSize(2, 2)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.size(), QSize(2, 2));
    QCOMPARE(shown.pixel(0, 0), 0xFFFF0000u);
    QCOMPARE(shown.pixel(1, 0), 0xFF00FF00u);
    QCOMPARE(shown.pixel(0, 1), 0xFF0000FFu);
    QCOMPARE(shown.pixel(1, 1), 0xFFFFFFFFu);
  }

  void errorBox() {
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    form.edit2->GiveFocus(vcl::driver::FocusReason::Other);
    QApplication::clipboard()->clear();
    bool seen = false;
    OnNextModal([&](QWidget* modal) {
      seen = true;
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box != nullptr);
      QVERIFY(widget_test::ShowsStopSign(box));
      QCOMPARE(box->windowTitle(), QStringLiteral("min_max"));
      QCOMPARE(box->text(), QStringLiteral("'<b>' is not a valid integer value."));
      QCOMPARE(box->textFormat(), Qt::PlainText);
      // Modal the program's way, not Qt's (see errorBoxTakesTheKeysOfTheWindowUnder).
      QCOMPARE(box->windowModality(), Qt::NonModal);
      QVERIFY(box->windowFlags().testFlag(Qt::WindowCloseButtonHint));
      QVERIFY(!box->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
      QVERIFY(!box->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
      QCOMPARE(box->buttons().size(), 1);
      QCOMPARE(box->buttons().first()->text().remove(u'&'), QStringLiteral("OK"));
      PressKey(Qt::Key_C, Qt::ControlModifier);
      PressKey(Qt::Key_Return);
    });
    ShowErrorBoxOver(form, "'<b>' is not a valid integer value.");
    QVERIFY(seen);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("---------------------------\nmin_max\n---------------------------\n"
                            "'<b>' is not a valid integer value.\n---------------------------\n"
                            "OK   \n---------------------------\n"));
    // The window and its focused control get the keyboard back.
    QTRY_COMPARE(QApplication::activeWindow(), form.native);
    QTRY_VERIFY(form.edit2->Focused());
  }

  // A closed error box frees what it took: nothing of it stays on the
  // window it belonged to, among the toolkit's windows, or in the heap. The
  // style gives dialog buttons icons, as Qt's generic X11 desktop theme does.
  void closedErrorBoxesLeaveNothingBehind() {
    const QString styleName = QApplication::style()->name();
    QApplication::setStyle(new widget_test::ButtonIconsStyle);
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    auto census = [&] {
      return QStringLiteral("%1 widgets, %2 windows, %3 under the window")
          .arg(QApplication::allWidgets().size())
          .arg(QGuiApplication::allWindows().size())
          .arg(form.native->findChildren<QObject*>().size());
    };
    auto showAndClose = [&](int boxes) {
      for (int i = 0; i < boxes; ++i) {
        OnNextModal([](QWidget*) { PressKey(Qt::Key_Return); });
        platform_->ShowErrorBox(test_support::ErrorBox("min_max", "'x' is not a valid integer value."));
      }
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    };
    showAndClose(5);  // whatever the first boxes set up for good
    const QString before = census();
    const std::size_t heapBefore = mallinfo2().uordblks;
    constexpr int kBoxes = 300;
    showAndClose(kBoxes);
    const double perBox = (double(mallinfo2().uordblks) - double(heapBefore)) / kBoxes;
    QApplication::setStyle(styleName);
    QCOMPARE(census(), before);
    if (heapBefore == 0) QSKIP("the allocator reports no heap in use (a sanitizer's allocator)");
    // A box of the kind kept about 2 kB; what little is left is the
    // allocator's and the event loop's own.
    QVERIFY2(perBox < 256, qPrintable(QStringLiteral("%1 bytes per box").arg(perBox)));
  }

  // The box belongs to the window the core names: the window manager
  // keeps it above that window and a task bar shows no entry of its own.
  void errorBoxIsOwnedByItsOwner() {
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    QWidget* parent = nullptr;
    QWindow* transientParent = nullptr;
    OnNextModal([&](QWidget* modal) {
      parent = modal->parentWidget();
      transientParent = modal->windowHandle() != nullptr ? modal->windowHandle()->transientParent() : nullptr;
      PressKey(Qt::Key_Return);
    });
    ShowErrorBoxOver(form, "Out of memory.");
    QCOMPARE(parent, form.native);
    QCOMPARE(transientParent, form.native->windowHandle());
  }

  // A message with one word wider than the box (255 digits that were no
  // number) wraps inside that word: all of it can be read in a box that
  // fits the screen, and Ctrl+C still copies the message as it is.
  void aLongWordWrapsInsideTheErrorBox() {
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    const QString message = QStringLiteral("'%1' is not a valid integer value.").arg(QString(255, u'9'));
    QApplication::clipboard()->clear();
    OnNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box != nullptr);
      QVERIFY(box->screen()->availableGeometry().contains(box->frameGeometry()));
      QLabel* label = nullptr;
      for (auto* l : box->findChildren<QLabel*>())
        if (!l->text().isEmpty()) label = l;
      QVERIFY(label != nullptr);
      QString shown = label->text();
      QCOMPARE(shown.remove(QChar(0x200B)), message);
      QVERIFY(label->wordWrap());
      // Laid out at the label's width, every line fits in it and all the
      // lines fit in its height.
      const QRect lines = label->fontMetrics().boundingRect(QRect(0, 0, label->contentsRect().width(), 100000),
                                                             Qt::TextWordWrap, label->text());
      QVERIFY2(lines.width() <= label->contentsRect().width(),
               qPrintable(QStringLiteral("%1 > %2").arg(lines.width()).arg(label->contentsRect().width())));
      QVERIFY2(lines.height() <= label->contentsRect().height(),
               qPrintable(QStringLiteral("%1 > %2").arg(lines.height()).arg(label->contentsRect().height())));
      QVERIFY(box->rect().contains(label->geometry()));
      PressKey(Qt::Key_C, Qt::ControlModifier);
      PressKey(Qt::Key_Return);
    });
    platform_->ShowErrorBox(test_support::LaidOutErrorBox(*platform_, "min_max", message.toStdString()));
    QVERIFY(QApplication::clipboard()->text().contains(u'\n' + message + u'\n'));
    QVERIFY(!QApplication::clipboard()->text().contains(QChar(0x200B)));
  }

  void errorBoxClosesWithEscape() {
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    bool seen = false;
    OnNextModal([&](QWidget*) {
      seen = true;
      PressKey(Qt::Key_Escape);
    });
    platform_->ShowErrorBox(test_support::ErrorBox("min_max", "Out of memory."));
    QVERIFY(seen);
  }

  // A dialog-style window: a title bar with the close box only, a client
  // area of fixed size, above the window it belongs to, and not modal to Qt
  // (whose modality would drop the keys typed while it opens).
  void dialogStyleWindow() {
    SmallForm owner(*platform_);
    QVERIFY(owner.ShowAndActivate());
    SmallForm dialog(*platform_, {WindowStyle::Dialog, owner.window.get()});
    dialog.window->SetBounds({300, 200, 272, 115});
    const Qt::WindowFlags flags = dialog.native->windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.native->windowModality(), Qt::NonModal);
    QVERIFY(!dialog.native->minimumSize().isEmpty());
    QCOMPARE(dialog.native->minimumSize(), dialog.native->maximumSize());
    QVERIFY(dialog.native->windowHandle() != nullptr);
    QCOMPARE(dialog.native->windowHandle()->transientParent(), owner.native->windowHandle());
    // A screen reader announces it as a dialog, the owner as a frame.
    QCOMPARE(QAccessible::queryAccessibleInterface(dialog.native)->role(), QAccessible::Dialog);
    QCOMPARE(QAccessible::queryAccessibleInterface(owner.native)->role(), QAccessible::Window);
    // The main window's kind keeps every system button and a sizeable frame.
    QVERIFY(!owner.native->windowFlags().testFlag(Qt::CustomizeWindowHint));
    QCOMPARE(owner.native->minimumSize(), QSize(0, 0));

    QVERIFY(dialog.ShowAndActivate());
    // Placed as the core asked, the client area fixed at the outer size
    // less the frame.
    QTRY_COMPARE(dialog.window->Bounds(), (Rect{300, 200, 272, 115}));
    const Margins frame = dialog.window->FrameMargins();
    QCOMPARE(dialog.native->size(), QSize(272 - frame.Left - frame.Right, 115 - frame.Top - frame.Bottom));
    dialog.window->Hide();
    QVERIFY(!dialog.window->Visible());
  }

  // What the frame adds: the best guess until the window is shown (the
  // frame other windows had); one that turns out otherwise once it is
  // shown is reported, and from then on FrameMargins gives it.
  void aFrameLearntLateIsReported() {
    // The offscreen platform frames its windows as a window manager would
    // that says nothing beforehand.
    vcl::qt::RememberFrame(QMargins());
    SmallForm dialog(*platform_, {WindowStyle::Dialog, nullptr});
    QCOMPARE(dialog.window->FrameMargins(), (Margins{0, 0, 0, 0}));
    dialog.window->SetBounds({300, 200, 272, 115});
    const QSize client = dialog.native->size();
    QVERIFY(dialog.ShowAndActivate());
    QTRY_VERIFY(dialog.events.frameChanges > 0);
    const Margins frame = dialog.window->FrameMargins();
    const QMargins qtFrame = dialog.native->windowHandle()->frameMargins();
    QCOMPARE(frame, (Margins{qtFrame.left(), qtFrame.top(), qtFrame.right(), qtFrame.bottom()}));
    QVERIFY(frame != (Margins{0, 0, 0, 0}));
    // A dialog keeps its client area; the core places the frame anew.
    QCOMPARE(dialog.native->size(), client);
    const int told = dialog.events.frameChanges;
    // The next window starts from the frame learnt.
    SmallForm next(*platform_, {WindowStyle::Dialog, nullptr});
    QCOMPARE(next.window->FrameMargins(), frame);
    QVERIFY(next.ShowAndActivate());
    QTest::qWait(50);
    QCOMPARE(next.events.frameChanges, 0);
    QCOMPARE(dialog.events.frameChanges, told);
  }

  // After a modal window over it has gone, the window becomes the active
  // one again with the focus where it was, as no keyboard move.
  void activateGivesTheFocusBack() {
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    form.edit2->GiveFocus(vcl::driver::FocusReason::Other);
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    const int focusIns = form.edit2Events.focusIns;
    form.window->Activate();
    QTRY_COMPARE(QApplication::activeWindow(), form.native);
    QTRY_VERIFY(form.edit2->Focused());
    QVERIFY(form.edit2Events.focusIns > focusIns);
    QVERIFY(!form.native->testAttribute(Qt::WA_KeyboardFocusChange));
  }

  // A Space typed ahead reaches a button before its window has the keyboard
  // back from a dialog, and the window system takes the keyboard away once
  // more before the Space's release comes: the release still clicks. A
  // focus that moves to another control of the window in between does
  // take the press back, as ever.
  void aSpaceStaysPressedWhileTheWindowLosesTheKeyboard_data() {
    QTest::addColumn<bool>("windowLosesTheKeyboard");
    QTest::addColumn<int>("clicks");
    QTest::newRow("the window loses the keyboard and gets it back") << true << 1;
    QTest::newRow("the focus moves to another control") << false << 0;
  }
  void aSpaceStaysPressedWhileTheWindowLosesTheKeyboard() {
    QFETCH(bool, windowLosesTheKeyboard);
    QFETCH(int, clicks);
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    form.button1->GiveFocus(vcl::driver::FocusReason::Other);
    QTRY_VERIFY(form.button1->Focused());
    QTest::keyPress(form.native->windowHandle(), Qt::Key_Space);
    QWidget other;
    if (windowLosesTheKeyboard) {
      other.resize(100, 100);
      other.show();
      other.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&other));
      form.window->Activate();
      QTRY_COMPARE(QApplication::activeWindow(), form.native);
    } else {
      form.button2->GiveFocus(vcl::driver::FocusReason::Other);
      QTRY_VERIFY(form.button2->Focused());
      form.button1->GiveFocus(vcl::driver::FocusReason::Other);
      QTRY_VERIFY(form.button1->Focused());
    }
    QTest::keyRelease(form.native->windowHandle(), Qt::Key_Space);
    QCOMPARE(form.button1Events.clicks, clicks);
  }

  // A window that the window manager activates while a modal one is over
  // it passes the keyboard on to the modal window.
  void aBlockedWindowPassesTheActivationOn() {
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    SmallForm dialog(*platform_, {WindowStyle::Dialog, form.window.get()});
    form.window->SetModalOver(dialog.window.get());
    QVERIFY(dialog.ShowAndActivate());
    form.native->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), dialog.native);
    form.window->SetModalOver(nullptr);
  }

  void quitBeforeTheLoopBegins() {
    bool stuck = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      stuck = true;
      QCoreApplication::exit(0);
    });
    guard.start(5000);
    platform_->QuitLoop();
    QVERIFY(platform_->RunModalLoop() == ModalEnd::ApplicationEnding);
    platform_->RunLoop();
    QVERIFY(!stuck);
  }

  // The loop's end ends every modal loop and box inside it: each says the
  // application is ending. The next loop and its boxes start afresh.
  void quitFromInsideModalLoopsEndsThemAll() {
    std::vector<ModalEnd> ends;
    // Nobody ends the modal loops or closes the box: the end of the loop
    // alone must end them.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (widget_test::ModalShown()) {
        poll.stop();
        platform_->QuitLoop();
      }
    });
    QTimer::singleShot(0, [&] {
      QTimer::singleShot(0, [&] {
        poll.start(5);
        ends.push_back(platform_->ShowErrorBox(test_support::ErrorBox("c", "inner")));
        ends.push_back(platform_->RunModalLoop());
      });
      ends.push_back(platform_->RunModalLoop());
    });
    bool stuck = false;
    QTimer::singleShot(10000, [&] {
      stuck = true;
      QCoreApplication::exit(0);
    });
    platform_->RunLoop();
    QVERIFY(!stuck);
    QCOMPARE(ends, (std::vector<ModalEnd>{ModalEnd::ApplicationEnding, ModalEnd::ApplicationEnding,
                                          ModalEnd::ApplicationEnding}));
    QCOMPARE(widget_test::ModalShown(), nullptr);
    // A box left from the aborted loop is gone once the events go out.
    OnNextModal([](QWidget*) { PressKey(Qt::Key_Escape); });
    QVERIFY(platform_->ShowErrorBox(test_support::ErrorBox("c", "x")) == ModalEnd::Closed);
    QTimer::singleShot(0, [&] { platform_->EndModalLoop(); });
    QVERIFY(platform_->RunModalLoop() == ModalEnd::Closed);
  }

  // Keys typed right after a modal window got its answer (Enter on OK)
  // must not reach that window any more: they wait until its loop has
  // returned and the window under it is the active one again, and then go
  // there, in the order typed.
  void keysTypedAfterTheAnswerGoToTheWindowUnder() {
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    form.edit1->GiveFocus(vcl::driver::FocusReason::Other);
    SmallForm dialog(*platform_, {WindowStyle::Dialog, form.window.get()});
    dialog.edit1->GiveFocus(vcl::driver::FocusReason::Other);
    form.window->SetModalOver(dialog.window.get());
    QVERIFY(dialog.ShowAndActivate());
    dialog.events.onKey = [&](const KeyPress& k) {
      if (k.key != Key::Enter) return false;
      platform_->EndModalLoop();
      // Typed at once after Enter; the window system hands them out
      // while the loop ends.
      QTest::keyClick(dialog.native->windowHandle(), Qt::Key_3);
      QTest::keyClick(form.native->windowHandle(), Qt::Key_4);
      return true;
    };
    QTimer::singleShot(0, [&] {
      QTest::keyClick(dialog.native->windowHandle(), Qt::Key_1);
      QTest::keyClick(dialog.native->windowHandle(), Qt::Key_Return);
    });
    QVERIFY(platform_->RunModalLoop() == ModalEnd::Closed);
    QCOMPARE(QString::fromStdString(dialog.edit1->Text()), QStringLiteral("1"));
    // What the core does when the loop has returned.
    form.window->SetModalOver(nullptr);
    dialog.window->Hide();
    form.window->Activate();
    QTRY_COMPARE(QString::fromStdString(form.edit1->Text()), QStringLiteral("34"));
    QCOMPARE(QString::fromStdString(dialog.edit1->Text()), QStringLiteral("1"));
  }

  // Keys held back while a dialog's loop ended may open the next dialog
  // (Space on the button under the focus): the keys held behind them reach
  // that dialog while its loop runs.
  void heldKeysReachTheNextDialogThatTheyOpen() {
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    form.button1->GiveFocus(vcl::driver::FocusReason::Other);
    SmallForm first(*platform_, {WindowStyle::Dialog, form.window.get()});
    SmallForm second(*platform_, {WindowStyle::Dialog, form.window.get()});
    first.edit1->GiveFocus(vcl::driver::FocusReason::Other);
    second.edit1->GiveFocus(vcl::driver::FocusReason::Other);
    QWindow* main = form.native->windowHandle();
    std::string secondAnswer;
    ModalEnd secondEnd = ModalEnd::ApplicationEnding;
    first.events.onKey = [&](const KeyPress& k) {
      if (k.key != Key::Enter) return false;
      platform_->EndModalLoop();
      // Typed at once: the next entry, to the main window.
      for (Qt::Key key : {Qt::Key_Space, Qt::Key_7, Qt::Key_Return}) QTest::keyClick(main, key);
      return true;
    };
    second.events.onKey = [&](const KeyPress& k) {
      if (k.key != Key::Enter) return false;
      platform_->EndModalLoop();
      return true;
    };
    form.button1Events.onClick = [&] {
      form.window->SetModalOver(second.window.get());
      secondEnd = platform_->RunModalLoop();
      secondAnswer = second.edit1->Text();
      form.window->SetModalOver(nullptr);
    };
    // Synchronisation only: a loop the keys never reach is ended.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { platform_->EndModalLoop(); });
    guard.start(5000);
    form.window->SetModalOver(first.window.get());
    QTimer::singleShot(0, [&] {
      QTest::keyClick(main, Qt::Key_1);
      QTest::keyClick(main, Qt::Key_Return);
    });
    QVERIFY(platform_->RunModalLoop() == ModalEnd::Closed);
    form.window->SetModalOver(nullptr);
    first.window->Hide();
    form.window->Activate();
    QTRY_COMPARE(form.button1Events.clicks, 1);
    QTRY_VERIFY(secondEnd == ModalEnd::Closed);
    QVERIFY(guard.isActive());
    QCOMPARE(first.edit1->Text(), std::string("1"));
    QCOMPARE(secondAnswer, std::string("7"));
  }

  // The error box is modal the program's way: the window under it takes
  // no click, and a key that reaches it goes to the box (Enter typed on
  // its way to the window dismisses the box).
  void errorBoxTakesTheKeysOfTheWindowUnder() {
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    bool seen = false;
    OnNextModal([&](QWidget* modal) {
      seen = true;
      QCOMPARE(modal->windowModality(), Qt::NonModal);
      QTest::mouseClick(WidgetOf(form.button1), Qt::LeftButton);
      form.native->windowHandle()->close();
      QTest::keyClick(form.native->windowHandle(), Qt::Key_Return);
    });
    ShowErrorBoxOver(form, "Out of memory.");
    QVERIFY(seen);
    QCOMPARE(form.button1Events.clicks, 0);
    QCOMPARE(form.events.closeQueries, 0);
    QVERIFY(form.events.keys.empty());
    // Afterwards the window is its own again.
    QTest::mouseClick(WidgetOf(form.button1), Qt::LeftButton);
    QCOMPARE(form.button1Events.clicks, 1);
  }

  // A text measured on the side measures as it does here, whatever its
  // font; the faces are loaded there for the first time, and here only
  // once the answers have come.
  void textsMeasuredOnTheSideMeasureAsHere_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text");
    QTest::newRow("heading") << "Times New Roman" << int(vcl::TFontFamily::Serif) << 19 << false
                             << "Wyznaczanie minimum, maksimum oraz sredniej n";
    QTest::newRow("caption") << "Times New Roman" << int(vcl::TFontFamily::Serif) << 16 << false << "Maksimum";
    QTest::newRow("window font, bold") << "MS Sans Serif" << int(vcl::TFontFamily::SansSerif) << 13 << true
                                       << "Wprowadz dane";
    QTest::newRow("face without a stand-in") << "No Such Face" << int(vcl::TFontFamily::Fixed) << 17 << false
                                             << "Srednia";
    QTest::newRow("empty") << "Times New Roman" << int(vcl::TFontFamily::Serif) << 23 << false << "";
  }
  void textsMeasuredOnTheSideMeasureAsHere() {
    QFETCH(QString, face);
    QFETCH(int, family);
    QFETCH(int, height);
    QFETCH(bool, bold);
    QFETCH(QString, text);
    vcl::TFont font;
    font.Name = face.toStdString();
    font.Family = static_cast<vcl::TFontFamily>(family);
    font.Height = height;
    font.Style.Bold = bold;
    vcl::TFont other = font;
    other.Height = height + 1;
    std::optional<Size> side, sideOther, sideAgain;
    {
      vcl::qt::TextMeasures measures;
      for (bool wholePixels : {true, false}) measures.Ask(font, text.toStdString(), wholePixels);
      measures.Ask(other, "Koniec", true);
      measures.Ask(font, text.toStdString(), true);
      // Taken in another order than asked.
      sideOther = measures.Take(other, "Koniec", true);
      side = measures.Take(font, text.toStdString(), true);
      QVERIFY(!measures.Take(font, "Oblicz", true));
      sideAgain = measures.Take(font, text.toStdString(), true);
      QVERIFY(!measures.Take(font, text.toStdString(), true));
      // One left to take, false's: nothing waits for it at the end.
    }
    QCOMPARE(side, vcl::qt::MeasureLine(vcl::qt::ToQFont(font, true), text));
    QCOMPARE(sideAgain, side);
    QCOMPARE(sideOther, vcl::qt::MeasureLine(vcl::qt::ToQFont(other, true), QStringLiteral("Koniec")));
    QVERIFY(side->Width > 0 || text.isEmpty());
    QVERIFY(side->Height > 0);
    // Through the seam: announced first or not, the platform measures alike.
    vcl::TFont seam = font;
    seam.Height = height + 20;
    platform_->MeasureTextSoon(seam, text.toStdString());
    QCOMPARE(platform_->MeasureText(seam, text.toStdString()),
             vcl::qt::MeasureLine(vcl::qt::ToQFont(seam), text));
    QCOMPARE(platform_->MeasureText(seam, text.toStdString()),
             vcl::qt::MeasureLine(vcl::qt::ToQFont(seam), text));
  }

  // A word-wrapping label shows exactly the lines measured for it.
  void wrappedTextMeasuresAsTheLabelShowsIt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("withinWidth");  // no word is wider than the width
    QTest::newRow("one line") << "Podaj liczbe n" << 254 << 1 << true;
    QTest::newRow("wrapped") << QStringLiteral("Podaj liczbe n ").repeated(8).trimmed() << 254 << 3 << true;
    QTest::newRow("a word a line") << "Podaj liczbe n" << 20 << 3 << false;
  }
  void wrappedTextMeasuresAsTheLabelShowsIt() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, lines);
    QFETCH(bool, withinWidth);
    SmallForm form(*platform_);
    const vcl::TFont font;
    const Size size = platform_->MeasureWrappedText(font, text.toStdString(), width);
    form.label->SetWordWrap(true);
    form.label->SetFont(font);
    form.label->SetText(text.toStdString());
    form.label->SetBounds({8, 8, width, size.Height});
    auto* label = qobject_cast<QLabel*>(WidgetOf(form.label));
    QVERIFY(label->wordWrap());
    QCOMPARE(label->heightForWidth(width), size.Height);
    const int line = label->fontMetrics().height();
    QVERIFY2(size.Height >= lines * line && size.Height < (lines + 1) * line, qPrintable(QString::number(size.Height)));
    QCOMPARE(size.Width <= width, withinWidth);
  }

  void workAreaIsTheScreensFreeArea() {
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(platform_->WorkArea(nullptr), (Rect{free.x(), free.y(), free.width(), free.height()}));
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    const QRect near = form.native->screen()->availableGeometry();
    QCOMPARE(platform_->WorkArea(form.window.get()), (Rect{near.x(), near.y(), near.width(), near.height()}));
  }

  // The default button looks it; pressing it on Enter is the core's.
  void defaultButtonIsALookOnly() {
    SmallForm form(*platform_);
    QVERIFY(form.ShowAndActivate());
    auto* button = qobject_cast<QPushButton*>(WidgetOf(form.button1));
    form.button2->GiveFocus(vcl::driver::FocusReason::Other);
    const QImage plain = Grab(button);
    form.button1->SetDefault(true);
    QVERIFY(button->isDefault());
    QVERIFY(Grab(button) != plain);
    form.button1->GiveFocus(vcl::driver::FocusReason::Other);
    PressKey(Qt::Key_Return);
    PressKey(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(form.button1Events.clicks, 0);
    QCOMPARE(form.events.keys.size(), size_t{2});
    form.button1->SetDefault(false);
    QVERIFY(!button->isDefault());
  }

  void endOfSessionSignals_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
  }
  void endOfSessionSignals() {
    QFETCH(int, signal);
    const int before = platformEvents_.endSessionQueries;
    std::raise(signal);
    QTRY_COMPARE(platformEvents_.endSessionQueries, before + 1);
  }

  // A watch that comes and goes leaves the process's signal socket open and
  // the platform's own watch working; it leaves no descriptor behind.
  void signalWatchesComeAndGo() {
    auto openDescriptors = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot).size(); };
    RecordingPlatform other;
    const auto before = openDescriptors();
    { vcl::qt::SessionEnd extra(other); }
    { vcl::qt::SessionEnd extra(other); }
    QCOMPARE(openDescriptors(), before);
    const int queries = platformEvents_.endSessionQueries;
    std::raise(SIGTERM);
    QTRY_COMPARE(platformEvents_.endSessionQueries, queries + 1);
    QCOMPARE(other.endSessionQueries, 0);
  }

  // Qt's own quit (QCoreApplication::quit(), which a platform plug-in or a
  // library may call) asks the core first like every end of the session;
  // the core objects here, so the loop runs on.
  void qtsOwnQuitAsksTheCoreFirst() {
    const int before = platformEvents_.endSessionQueries;
    bool ranOn = false;
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QTimer::singleShot(50, [&] {
      ranOn = true;
      platform_->QuitLoop();
    });
    platform_->RunLoop();
    QVERIFY(ranOn);
    QCOMPARE(platformEvents_.endSessionQueries, before + 1);
  }

  void sessionManagersDieIsTheEndOfSession() {
    // The X session manager's "die" reaches the application as this event.
    const int before = platformEvents_.endSessionQueries;
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    QCOMPARE(platformEvents_.endSessionQueries, before + 1);
  }
};

QTEST_MAIN(BackendTest)
#include "backend_test.moc"
