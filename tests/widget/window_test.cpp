// The program's window TForm1, made from its stored layout by the platform
// layer's core on the Qt backend, used as a person would: keys, clicks, the
// input dialog and the error boxes. The ends of the process run in child
// processes of this same executable (see ChildMain).
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>

#include "numbers/number_list.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/system.h"
#include "vcl/qt/window.h"
#include "widget_support.h"
#include "window/min_max.h"

using vcl::Application;
using widget_test::OnNextModal;
using widget_test::OpensAModalBox;
using widget_test::PressKey;
using widget_test::TypeText;

namespace {

// The order the controls' native widgets are made in: the stored order,
// but for each label that names a box, which comes just before that box.
enum Control { Label1, Label2, Edit1, Label3, Edit2, Label4, Edit3, Button1, Button2, Button3 };
constexpr const char* kNames[] = {"Label1", "Label2", "Edit1", "Label3", "Edit2",
                                  "Label4", "Edit3",  "Button1", "Button2", "Button3"};

QWidget* NativeWindow() { return vcl::qt::NativeWidget(*Form1->WindowHandle()); }
QWidget* Native(Control c) { return widget_test::ClientControls(NativeWindow()).value(c); }
QLineEdit* NativeEdit(Control c) { return qobject_cast<QLineEdit*>(Native(c)); }
QPushButton* NativeButton(Control c) { return qobject_cast<QPushButton*>(Native(c)); }
QString FocusedName() {
  const QList<QWidget*> controls = widget_test::ClientControls(NativeWindow());
  const int index = controls.indexOf(QApplication::focusWidget());
  return index < 0 ? QStringLiteral("(none)") : QString::fromLatin1(kNames[index]);
}

QString InvalidInteger(const QString& text) {
  return QStringLiteral("'%1' is not a valid integer value.").arg(text);
}

// What an error box said, and closes it with OK.
struct ErrorBoxSeen {
  bool seen = false;
  QString caption, text;
  bool stopSign = false;
  QStringList buttons;
};

void ReadAndCloseErrorBox(QWidget* modal, ErrorBoxSeen& out) {
  out.seen = true;
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    out.caption = box->windowTitle();
    // What a person reads: the break opportunities in long words are invisible.
    out.text = box->text().remove(QChar(0x200B));
    out.stopSign = widget_test::ShowsStopSign(box);
    for (auto* b : box->buttons()) out.buttons << b->text().remove(u'&');
  }
  PressKey(Qt::Key_Return);
}

// One entry through the dialog: `answer` closes it (after typing `typed`),
// and an error box that follows is read into `error`.
enum class Answer { Enter, Ok, Cancel, Escape, CloseBox };

void Enter(const QString& typed, Answer answer, ErrorBoxSeen* error = nullptr) {
  OnNextModal([=](QWidget* dialog) {
    if (error != nullptr) OnNextModal([=](QWidget* box) { ReadAndCloseErrorBox(box, *error); });
    if (!typed.isEmpty()) TypeText(typed);
    const auto buttons = dialog->findChildren<QPushButton*>();
    switch (answer) {
      case Answer::Enter: PressKey(Qt::Key_Return); break;
      case Answer::Ok: QTest::mouseClick(buttons.value(0), Qt::LeftButton); break;
      case Answer::Cancel: QTest::mouseClick(buttons.value(1), Qt::LeftButton); break;
      case Answer::Escape: PressKey(Qt::Key_Escape); break;
      case Answer::CloseBox: dialog->windowHandle()->close(); break;
    }
  });
  QTest::mouseClick(NativeButton(Button1), Qt::LeftButton);
}

void Compute(ErrorBoxSeen* error = nullptr) {
  if (error != nullptr) OnNextModal([=](QWidget* box) { ReadAndCloseErrorBox(box, *error); });
  QTest::mouseClick(NativeButton(Button3), Qt::LeftButton);
}

QString Shown(Control c) { return NativeEdit(c)->text(); }

// Runs this executable in one of its probe modes at a screen scale: a
// QT_SCALE_FACTOR, or "dpi:N" for a screen of N logical dots per inch, as
// Xft.dpi gives one on X11. The screen is large enough for the window at
// every scale (2560 x 1600).
widget_test::ChildRun RunProbeAtScale(const QStringList& arguments, const QString& scale, QTemporaryDir& dir) {
  const bool dpi = scale.startsWith(QLatin1String("dpi:"));
  QFile config(dir.filePath(QStringLiteral("screen.json")));
  if (config.open(QIODevice::WriteOnly))
    config.write(QStringLiteral(R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": 2560, "height": 1600,
                   "logicalDpi": %1, "logicalBaseDpi": 96, "dpr": 1}]})")
                     .arg(dpi ? scale.mid(4) : QStringLiteral("96"))
                     .toUtf8());
  config.close();
  QProcessEnvironment env;
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config.fileName());
  env.insert(QStringLiteral("QT_SCALE_FACTOR"), dpi ? QStringLiteral("1") : scale);
  return widget_test::RunSelf(arguments, {}, env);
}

QStringList ProbeWordsAtScale(const QStringList& arguments, const QString& scale) {
  QTemporaryDir dir;
  return RunProbeAtScale(arguments, scale, dir).output.trimmed().split(u' ');
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { Application->Initialize(); }

  void init() {
    // The list lives for the whole process; each test starts with none.
    Numbers.clear();
    EnteredText.clear();
    Application->CreateForm(Form1);
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowActive(NativeWindow()));
  }

  void cleanup() {
    delete Form1;
    Form1 = nullptr;
    QVERIFY(!widget_test::ModalMissed());
  }

  void startsAsDesigned() {
    QWidget* window = NativeWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Form1"));
    // Offscreen windows get a frame the platform tells only after showing.
    QTRY_COMPARE(window->frameGeometry(), QRect(71, 186, 400, 235));
    QCOMPARE(Form1->Left(), 71);
    QCOMPARE(Form1->Top(), 186);
    QCOMPARE(Form1->Width(), 400);
    QCOMPARE(Form1->Height(), 235);
    QCOMPARE(Shown(Edit1), QString());
    QCOMPARE(Shown(Edit2), QString());
    QCOMPARE(Shown(Edit3), QString());
    QTRY_COMPARE(FocusedName(), QStringLiteral("Edit1"));
    QCOMPARE(window->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    QCOMPARE(NativeEdit(Edit1)->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
  }

  void controls_data() {
    QTest::addColumn<int>("control");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    const QString serif = QStringLiteral("Liberation Serif"), sans = QStringLiteral("Liberation Sans");
    QTest::newRow("Label1") << int(Label1) << QRect(8, 8, 374, 21)
                            << "Wyznaczanie minimum, maksimum oraz sredniej n" << serif << 19;
    QTest::newRow("Label2") << int(Label2) << QRect(16, 48, 56, 19) << "Minimum" << serif << 16;
    QTest::newRow("Label3") << int(Label3) << QRect(16, 96, 67, 19) << "Maksimum" << serif << 16;
    QTest::newRow("Label4") << int(Label4) << QRect(16, 144, 46, 19) << "Srednia" << serif << 16;
    QTest::newRow("Edit1") << int(Edit1) << QRect(88, 48, 73, 21) << "" << sans << 11;
    QTest::newRow("Edit2") << int(Edit2) << QRect(88, 96, 73, 21) << "" << sans << 11;
    QTest::newRow("Edit3") << int(Edit3) << QRect(88, 144, 73, 21) << "" << sans << 11;
    QTest::newRow("Button1") << int(Button1) << QRect(176, 64, 113, 25) << "Wprowadz dane" << sans << 11;
    QTest::newRow("Button2") << int(Button2) << QRect(176, 128, 113, 25) << "Koniec" << sans << 11;
    QTest::newRow("Button3") << int(Button3) << QRect(176, 96, 113, 25) << "Oblicz" << sans << 11;
  }
  void controls() {
    QFETCH(int, control);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QWidget* widget = Native(Control(control));
    QVERIFY(widget != nullptr);
    if (qobject_cast<QLabel*>(widget) != nullptr) {
      // A label is sized to its text; with the stand-in face rendered as
      // on Windows its width is the designed one, give or take a pixel.
      QCOMPARE(widget->geometry().topLeft(), geometry.topLeft());
      QVERIFY2(qAbs(widget->width() - geometry.width()) <= 1, qPrintable(QString::number(widget->width())));
      const QFontMetrics metrics(widget->font());
      QCOMPARE(widget->size(), QSize(metrics.horizontalAdvance(text), metrics.height()));
    } else {
      QCOMPARE(widget->geometry(), geometry);
    }
    QString shown;
    if (auto* label = qobject_cast<QLabel*>(widget)) shown = label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) shown = edit->text();
    if (auto* button = qobject_cast<QPushButton*>(widget)) shown = button->text();
    QCOMPARE(shown, text);
    const QFontInfo font(widget->font());
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pixelSize(), pixels);
    QCOMPARE(widget->palette().color(qobject_cast<QLabel*>(widget) ? QPalette::WindowText
                                     : qobject_cast<QLineEdit*>(widget) ? QPalette::Text
                                                                        : QPalette::ButtonText),
             QApplication::palette().color(QPalette::WindowText));
    QCOMPARE(widget->focusPolicy(), qobject_cast<QLabel*>(widget) ? Qt::NoFocus : Qt::StrongFocus);
  }

  void labelsFitTheirTextAndStayLeftOfTheirBoxes_data() {
    QTest::addColumn<int>("label");
    QTest::addColumn<int>("edit");
    QTest::newRow("Minimum") << int(Label2) << int(Edit1);
    QTest::newRow("Maksimum") << int(Label3) << int(Edit2);
    QTest::newRow("Srednia") << int(Label4) << int(Edit3);
  }
  void labelsFitTheirTextAndStayLeftOfTheirBoxes() {
    QFETCH(int, label);
    QFETCH(int, edit);
    auto* l = qobject_cast<QLabel*>(Native(Control(label)));
    const int textRight = l->x() + l->fontMetrics().horizontalAdvance(l->text());
    QVERIFY2(textRight <= l->geometry().right() + 1, qPrintable(QString::number(textRight)));
    QVERIFY(textRight < Native(Control(edit))->x());
    QVERIFY(l->geometry().right() < Native(Control(edit))->x());
    QCOMPARE(Native(Control(edit))->accessibleName(), l->text());
  }

  // The heading, sized to its text, ends inside the window's client area:
  // nothing of it is cut off and no scroll bar appears for it.
  void headingFitsTheWindow() {
    auto* heading = qobject_cast<QLabel*>(Native(Label1));
    const int right = heading->x() + heading->width();
    QVERIFY2(right <= NativeWindow()->width(), qPrintable(QStringLiteral("%1 > %2").arg(right).arg(NativeWindow()->width())));
    auto* area = NativeWindow()->findChild<QScrollArea*>();
    QVERIFY(area != nullptr);
    QVERIFY(!area->horizontalScrollBar()->isVisible());
  }

  void tabVisitsTheTabOrderAndWraps() {
    const QStringList forward = {"Edit2", "Edit3", "Button1", "Button2", "Button3", "Edit1"};
    QTRY_COMPARE(FocusedName(), QStringLiteral("Edit1"));
    for (const QString& next : forward) {
      PressKey(Qt::Key_Tab);
      QCOMPARE(FocusedName(), next);
    }
    const QStringList backward = {"Button3", "Button2", "Button1", "Edit3", "Edit2", "Edit1"};
    for (const QString& next : backward) {
      PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
      QCOMPARE(FocusedName(), next);
    }
  }

  // Keys typed ahead reach the window before it is active again (a dialog
  // has just gone, the window manager has not yet handed the keyboard
  // back): each Tab moves on from where the one before put the focus.
  void tabsTypedIntoTheWindowBeforeItIsActiveEachMoveTheFocus() {
    QTRY_COMPARE(FocusedName(), QStringLiteral("Edit1"));
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!NativeWindow()->isActiveWindow());
    QWindow* window = NativeWindow()->windowHandle();
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Tab);
    other.hide();
    NativeWindow()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(NativeWindow()));
    QTRY_COMPARE(FocusedName(), QStringLiteral("Edit3"));
    PressKey(Qt::Key_Tab);
    QCOMPARE(FocusedName(), QStringLiteral("Button1"));
  }

  void arrowsOnButtonsMoveTheFocus_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::newRow("Right") << int(Button1) << int(Qt::Key_Right) << "Button2";
    QTest::newRow("Down") << int(Button2) << int(Qt::Key_Down) << "Button3";
    QTest::newRow("Down wraps") << int(Button3) << int(Qt::Key_Down) << "Edit1";
    QTest::newRow("Left") << int(Button3) << int(Qt::Key_Left) << "Button2";
    QTest::newRow("Up") << int(Button1) << int(Qt::Key_Up) << "Edit3";
  }
  void arrowsOnButtonsMoveTheFocus() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    Native(Control(from))->setFocus(Qt::OtherFocusReason);
    QCOMPARE(FocusedName(), QString::fromLatin1(kNames[from]));
    PressKey(Qt::Key(key));
    QCOMPARE(FocusedName(), to);
  }

  void arrowsInAnEditBoxMoveTheCaret() {
    Form1->Edit2->SetText("123");
    Form1->Edit2->SetFocus();
    NativeEdit(Edit2)->setCursorPosition(3);
    PressKey(Qt::Key_Left);
    PressKey(Qt::Key_Up);
    QCOMPARE(FocusedName(), QStringLiteral("Edit2"));
    QCOMPARE(NativeEdit(Edit2)->cursorPosition(), 2);
  }

  void enterInAnEditBoxAndEscapePressNothing_data() {
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("key");
    QTest::newRow("Return in Edit1") << int(Edit1) << int(Qt::Key_Return);
    QTest::newRow("Enter in Edit3") << int(Edit3) << int(Qt::Key_Enter);
    QTest::newRow("Escape in Edit2") << int(Edit2) << int(Qt::Key_Escape);
    QTest::newRow("Escape on Wprowadz dane") << int(Button1) << int(Qt::Key_Escape);
    QTest::newRow("Escape on Oblicz") << int(Button3) << int(Qt::Key_Escape);
  }
  void enterInAnEditBoxAndEscapePressNothing() {
    QFETCH(int, control);
    QFETCH(int, key);
    Native(Control(control))->setFocus(Qt::OtherFocusReason);
    const bool opened = OpensAModalBox([&] {
      PressKey(Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    });
    QVERIFY(!opened);
    QVERIFY(Numbers.empty());
    QCOMPARE(FocusedName(), QString::fromLatin1(kNames[control]));
    QVERIFY(NativeWindow()->isVisible());
  }

  void keyboardFocusSelectsTheWholeText() {
    Form1->Edit2->SetText("abc");
    Form1->Edit3->SetText("xyz");
    QTRY_COMPARE(FocusedName(), QStringLiteral("Edit1"));
    PressKey(Qt::Key_Tab);
    QCOMPARE(NativeEdit(Edit2)->selectedText(), QStringLiteral("abc"));
    // A click puts the caret where it lands and selects nothing.
    QTest::mouseClick(NativeEdit(Edit3), Qt::LeftButton, {}, QPoint(40, 10));
    QCOMPARE(FocusedName(), QStringLiteral("Edit3"));
    QCOMPARE(NativeEdit(Edit3)->selectedText(), QString());
  }

  void enterOrSpaceOnAFocusedButtonPressesIt_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }
  void enterOrSpaceOnAFocusedButtonPressesIt() {
    QFETCH(int, key);
    // "Oblicz" with nothing entered says so.
    NativeButton(Button3)->setFocus(Qt::OtherFocusReason);
    ErrorBoxSeen error;
    OnNextModal([&](QWidget* box) { ReadAndCloseErrorBox(box, error); });
    PressKey(Qt::Key(key));
    QVERIFY(error.seen);
    QCOMPARE(error.text, QStringLiteral("Nie wprowadzono zadnej liczby."));
    QCOMPARE(error.caption, QString::fromStdString(Application->Title()));
    QTRY_COMPARE(FocusedName(), QStringLiteral("Button3"));
  }

  void aNumberEnteredAndComputed() {
    Enter(QStringLiteral("15"), Answer::Enter);
    QCOMPARE(Numbers, std::vector<int32_t>{15});
    // The entry changes nothing on the window.
    QCOMPARE(Shown(Edit1), QString());
    QCOMPARE(Shown(Edit2), QString());
    QTRY_COMPARE(QApplication::activeWindow(), NativeWindow());
    Compute();
    QCOMPARE(Shown(Edit1), QStringLiteral("15"));
    QCOMPARE(Shown(Edit2), QStringLiteral("15"));
  }

  void entriesThatFail_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("OK untouched") << int(Answer::Ok) << "" << InvalidInteger("");
    QTest::newRow("Cancel") << int(Answer::Cancel) << "" << InvalidInteger("");
    QTest::newRow("Cancel after typing") << int(Answer::Cancel) << "12" << InvalidInteger("");
    QTest::newRow("Escape") << int(Answer::Escape) << "" << InvalidInteger("");
    QTest::newRow("close box") << int(Answer::CloseBox) << "7" << InvalidInteger("");
    QTest::newRow("not a number") << int(Answer::Ok) << "abc" << InvalidInteger("abc");
  }
  void entriesThatFail() {
    QFETCH(int, answer);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    ErrorBoxSeen error;
    Enter(typed, Answer(answer), &error);
    QVERIFY(error.seen);
    QCOMPARE(error.text, message);
    QCOMPARE(error.caption, QStringLiteral("widget_window"));
    QVERIFY(error.stopSign);
    QCOMPARE(error.buttons, QStringList{"OK"});
    QVERIFY(Numbers.empty());
    QCOMPARE(Shown(Edit1), QString());
    // The window and the pressed button get the keyboard back.
    QTRY_COMPARE(QApplication::activeWindow(), NativeWindow());
    QTRY_COMPARE(FocusedName(), QStringLiteral("Button1"));
  }

  void extremesOfSeveralEntries() {
    for (const char* n : {"3", "1", "2"}) Enter(QString::fromLatin1(n), Answer::Ok);
    Form1->Edit1->SetText("typed by hand");
    Compute();
    QCOMPARE(Shown(Edit1), QStringLiteral("1"));
    QCOMPARE(Shown(Edit2), QStringLiteral("3"));
    QCOMPARE(Shown(Edit3), QStringLiteral("2"));
    QCOMPARE(Numbers, (std::vector<int32_t>{1, 2, 3}));
  }

  // The input dialog as the core builds it, on this backend: its caption,
  // a frame with the close box only and of fixed size, centred on the
  // screen, in the dialog font; the prompt over the edit box over OK (the
  // default button) and Cancel side by side; the focus in the edit box,
  // which takes 255 characters; Tab goes round the edit box, OK, Cancel.
  void theInputDialog() {
    NativeEdit(Edit1)->setFocus(Qt::OtherFocusReason);
    bool seen = false;
    OnNextModal([&](QWidget* dialog) {
      seen = true;
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Wprowadz liczbe"));
      // Modal the program's way, never Qt's, which would drop the keys
      // typed while it opens.
      QCOMPARE(dialog->windowModality(), Qt::NonModal);
      QCOMPARE(QApplication::activeModalWidget(), nullptr);
      QVERIFY(!dialog->minimumSize().isEmpty());
      QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
      const Qt::WindowFlags flags = dialog->windowFlags();
      QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
      QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
      QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
      QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
      QCOMPARE(dialog->windowHandle()->transientParent(), NativeWindow()->windowHandle());
      // Centred on the screen's free area, frame included.
      const QRect screen = dialog->screen()->availableGeometry();
      QTRY_VERIFY(qAbs(dialog->frameGeometry().center().x() - screen.center().x()) <= 1);
      QVERIFY(qAbs(dialog->frameGeometry().center().y() - screen.center().y()) <= 1);
      const QFontInfo font(dialog->font());
      QCOMPARE(font.family(), QStringLiteral("Liberation Sans"));
      QCOMPARE(font.pixelSize(), 11);

      const QList<QWidget*> controls = widget_test::ClientControls(dialog);
      QCOMPARE(controls.size(), 4);
      auto* prompt = qobject_cast<QLabel*>(controls[0]);
      auto* edit = qobject_cast<QLineEdit*>(controls[1]);
      auto* ok = qobject_cast<QPushButton*>(controls[2]);
      auto* cancel = qobject_cast<QPushButton*>(controls[3]);
      QVERIFY(prompt && edit && ok && cancel);
      QCOMPARE(prompt->text(), QStringLiteral("Podaj liczbe n"));
      QVERIFY(prompt->wordWrap());
      QCOMPARE(QFontInfo(prompt->font()).pixelSize(), 11);
      QCOMPARE(ok->text(), QStringLiteral("OK"));
      QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
      QVERIFY(ok->isDefault());
      QVERIFY(!cancel->isDefault());
      // From top to bottom: prompt, edit box, the buttons side by side,
      // all inside the client area, which nothing scrolls.
      QVERIFY(prompt->geometry().bottom() < edit->geometry().top());
      QVERIFY(edit->geometry().bottom() < ok->geometry().top());
      QCOMPARE(ok->geometry().top(), cancel->geometry().top());
      QCOMPARE(ok->size(), cancel->size());
      QVERIFY(ok->geometry().right() < cancel->geometry().left());
      QCOMPARE(ok->geometry().left() + cancel->geometry().right(), dialog->width() - 1);
      QVERIFY(dialog->rect().contains(cancel->geometry()));
      QVERIFY(!dialog->findChild<QScrollArea*>()->horizontalScrollBar()->isVisible());
      QVERIFY(!dialog->findChild<QScrollArea*>()->verticalScrollBar()->isVisible());
      // The prompt names the box for a screen reader.
      QCOMPARE(edit->accessibleName(), QStringLiteral("Podaj liczbe n"));
      QCOMPARE(prompt->buddy(), edit);

      QVERIFY(edit->hasFocus());
      QCOMPARE(edit->text(), QString());
      QCOMPARE(edit->maxLength(), 255);
      PressKey(Qt::Key_Tab);
      QVERIFY(ok->hasFocus());
      PressKey(Qt::Key_Tab);
      QVERIFY(cancel->hasFocus());
      PressKey(Qt::Key_Tab);
      QVERIFY(edit->hasFocus());
      TypeText(QStringLiteral("15"));
      PressKey(Qt::Key_Return);
    });
    QTest::mouseClick(NativeButton(Button1), Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(Numbers, (std::vector<int32_t>{15}));
    // The window and its focused control get the keyboard back.
    QTRY_COMPARE(QApplication::activeWindow(), NativeWindow());
    QTRY_COMPARE(FocusedName(), QStringLiteral("Button1"));
  }

  // A long prompt wraps at word boundaries and the dialog grows for it.
  void aLongPromptWraps() {
    const std::string prompt = QStringLiteral("Podaj liczbe n ").repeated(12).trimmed().toStdString();
    OnNextModal([&](QWidget* dialog) {
      const QList<QWidget*> controls = widget_test::ClientControls(dialog);
      auto* label = qobject_cast<QLabel*>(controls.value(0));
      QVERIFY(label != nullptr);
      QCOMPARE(label->text().toStdString(), prompt);
      QVERIFY(label->height() > 2 * label->fontMetrics().height());
      QCOMPARE(label->heightForWidth(label->width()), label->height());
      QVERIFY(dialog->rect().contains(label->geometry()));
      QVERIFY(label->geometry().bottom() < controls.value(1)->geometry().top());
      QVERIFY(dialog->rect().contains(controls.value(3)->geometry()));
      PressKey(Qt::Key_Escape);
    });
    QCOMPARE(vcl::InputBox("c", prompt, "7"), std::string("7"));
  }

  void pastingALineIntoTheDialog() {
    QApplication::clipboard()->setText(QStringLiteral("42\n"));
    OnNextModal([](QWidget*) {
      PressKey(Qt::Key_V, Qt::ControlModifier);
      PressKey(Qt::Key_Return);
    });
    QTest::mouseClick(NativeButton(Button1), Qt::LeftButton);
    QCOMPARE(Numbers, (std::vector<int32_t>{42}));
  }

  // Keys typed at once after "Wprowadz dane", which the window system
  // delivers to the main window before the dialog has the keyboard, are
  // the dialog's, in the order typed; by a click, by Space and by Enter.
  void keysTypedBeforeTheDialogHasTheKeyboardReachIt_data() {
    QTest::addColumn<QString>("road");
    QTest::newRow("click") << "click";
    QTest::newRow("Space") << "space";
    QTest::newRow("Enter") << "enter";
  }
  void keysTypedBeforeTheDialogHasTheKeyboardReachIt() {
    QFETCH(QString, road);
    QWindow* window = NativeWindow()->windowHandle();
    NativeButton(Button1)->setFocus(Qt::OtherFocusReason);
    auto queue = [window](Qt::Key key, const QString& text) {
      for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(window, new QKeyEvent(type, key, Qt::NoModifier, text));
    };
    if (road == "space") queue(Qt::Key_Space, QStringLiteral(" "));
    if (road == "enter") queue(Qt::Key_Return, QStringLiteral("\r"));
    queue(Qt::Key_Minus, QStringLiteral("-"));
    queue(Qt::Key_1, QStringLiteral("1"));
    queue(Qt::Key_2, QStringLiteral("2"));
    queue(Qt::Key_Return, QStringLiteral("\r"));
    // A dialog that the keys never reached is closed.
    const widget_test::ModalGuard guard;
    if (road == "click") QTest::mouseClick(NativeButton(Button1), Qt::LeftButton);
    QTRY_VERIFY(!Numbers.empty());
    QCOMPARE(Numbers, (std::vector<int32_t>{-12}));
    QVERIFY(!guard.Fired());
    QTRY_COMPARE(QApplication::activeWindow(), NativeWindow());
    QCOMPARE(FocusedName(), QStringLiteral("Button1"));
  }

  // A key typed right after the Enter that answers the dialog is no part
  // of the answer: it reaches the main window once the dialog has gone.
  void aKeyTypedRightAfterEnterIsNotTheDialogs() {
    NativeEdit(Edit1)->setFocus(Qt::OtherFocusReason);
    OnNextModal([](QWidget* dialog) {
      TypeText(QStringLiteral("12"));
      // As the window system hands them out, one right after the other.
      QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
      QTest::keyClick(dialog->windowHandle(), Qt::Key_3);
    });
    QTest::mouseClick(NativeButton(Button1), Qt::LeftButton);
    QCOMPARE(Numbers, (std::vector<int32_t>{12}));
    // Where the keyboard is back: the button the dialog was opened with.
    QTRY_COMPARE(FocusedName(), QStringLiteral("Button1"));
    QVERIFY(!OpensAModalBox([] { QCoreApplication::processEvents(); }));
  }

  // While the dialog is open the main window takes no click and no close.
  void theMainWindowTakesNoInputUnderTheDialog() {
    OnNextModal([](QWidget* dialog) {
      QTest::mouseClick(NativeButton(Button3), Qt::LeftButton);
      QTest::mouseClick(NativeButton(Button2), Qt::LeftButton);
      NativeWindow()->windowHandle()->close();
      QVERIFY(NativeWindow()->isVisible());
      QVERIFY(dialog->isVisible());
      TypeText(QStringLiteral("5"));
      PressKey(Qt::Key_Return);
    });
    QTest::mouseClick(NativeButton(Button1), Qt::LeftButton);
    QCOMPARE(Numbers, (std::vector<int32_t>{5}));
    QCOMPARE(Shown(Edit1), QString());
    QVERIFY(NativeWindow()->isVisible());
  }

  // The dialog is gone, not just hidden, by the time the error box for its
  // text opens: a screen reader lists no window of it beside the box.
  void theDialogIsGoneWhenTheErrorBoxOpens() {
    int dialogsLeft = -1;
    OnNextModal([&](QWidget*) {
      OnNextModal([&](QWidget*) {
        dialogsLeft = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
          if (window->windowTitle() == QLatin1String("Wprowadz liczbe")) ++dialogsLeft;
        PressKey(Qt::Key_Return);
      });
      TypeText(QStringLiteral("abc"));
      PressKey(Qt::Key_Return);
    });
    QTest::mouseClick(NativeButton(Button1), Qt::LeftButton);
    QCOMPARE(dialogsLeft, 0);
  }

  void theDialogTakesAtMost255Characters() {
    ErrorBoxSeen error;
    Enter(QString(300, u'9'), Answer::Enter, &error);
    // 255 nines: no 32-bit number, so the whole text comes back in the error.
    QCOMPARE(error.text, InvalidInteger(QString(255, u'9')));
    QCOMPARE(EnteredText.size(), std::size_t{255});
  }

  void computeOnAnEmptyList() {
    ErrorBoxSeen error;
    Compute(&error);
    QVERIFY(error.seen);
    QCOMPARE(error.text, QStringLiteral("Nie wprowadzono zadnej liczby."));
    QVERIFY(error.stopSign);
    QCOMPARE(Shown(Edit1), QString());
    QCOMPARE(Shown(Edit2), QString());
  }

  void errorBoxCopiesItselfWithCtrlC() {
    QApplication::clipboard()->clear();
    OnNextModal([](QWidget* dialog) {
      OnNextModal([](QWidget*) {
        PressKey(Qt::Key_C, Qt::ControlModifier);
        PressKey(Qt::Key_Return);
      });
      QTest::mouseClick(dialog->findChildren<QPushButton*>().value(1), Qt::LeftButton);
    });
    QTest::mouseClick(NativeButton(Button1), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("---------------------------\nwidget_window\n---------------------------\n"
                            "'' is not a valid integer value.\n---------------------------\n"
                            "OK   \n---------------------------\n"));
  }

  void theThreeEnds_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("runReturns");
    QTest::newRow("Koniec") << "koniec" << false;
    QTest::newRow("close box") << "close" << true;
    // The session's end tears everything down inside its announcement.
    QTest::newRow("SIGTERM") << "sigterm" << false;
    QTest::newRow("SIGHUP") << "sighup" << false;
    QTest::newRow("session manager") << "session" << false;
  }
  void theThreeEnds() {
    QFETCH(QString, road);
    QFETCH(bool, runReturns);
    const widget_test::ChildRun run =
        widget_test::RunSelf({QStringLiteral("--end-by"), road}, [&](QProcess& child, const QString& line) {
          if (line != QLatin1String("shown")) return;
          if (road == "sigterm") ::kill(static_cast<pid_t>(child.processId()), SIGTERM);
          if (road == "sighup") ::kill(static_cast<pid_t>(child.processId()), SIGHUP);
        });
    QVERIFY2(run.exitStatus == QProcess::NormalExit, qPrintable(run.errors));
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.output.contains(QLatin1String("shown\n")), qPrintable(run.output + run.errors));
    QCOMPARE(run.output.contains(QLatin1String("run returned\n")), runReturns);
    // Halt's order: the windows first, then the program's state, with the
    // platform still up; nothing of the click runs after Koniec.
    QVERIFY2(run.output.contains(QLatin1String("exit procedure: no window, platform up\n")),
             qPrintable(run.output + run.errors));
    QVERIFY(!run.output.contains(QLatin1String("after the click")));
    // The application is deleted only outside its own event dispatch: after
    // Run returned, never from inside a click or the session's announcement.
    QCOMPARE(run.output.contains(QLatin1String("application deleted\n")), runReturns);
  }

  // The stop sign is drawn for the screen's scale, sharp at 2 as at 1 (a
  // picture scaled up has soft edges twice as wide), and the OK button is
  // plain text, also where the style gives dialog buttons icons.
  void errorBoxAtEveryScale() {
    const QStringList one = ProbeWordsAtScale({QStringLiteral("--probe-error-box")}, QStringLiteral("1"));
    const QStringList two = ProbeWordsAtScale({QStringLiteral("--probe-error-box")}, QStringLiteral("2"));
    const QString both = one.join(u' ') + QStringLiteral(" / ") + two.join(u' ');
    QVERIFY2(one.size() == 4 && two.size() == 4, qPrintable(both));
    QCOMPARE(one[0], QStringLiteral("1"));
    QCOMPARE(two[0], QStringLiteral("2"));
    QCOMPARE(two[1].toInt(), 2 * one[1].toInt());
    QVERIFY2(two[2].toInt() <= 2, qPrintable(both));
    QCOMPARE(one[3], QStringLiteral("plain"));
    QCOMPARE(two[3], QStringLiteral("plain"));
  }

  // With no display to reach, the program says so in one line and ends with
  // the code 1 (Qt by itself gives four messages and aborts with a core).
  void noDisplayEndsWithOneLine() {
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":65001"));
    const widget_test::ChildRun run = widget_test::RunSelf({QStringLiteral("--end-by"), QStringLiteral("koniec")}, {}, env);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = run.errors.trimmed().split(u'\n');
    QVERIFY2(lines.size() == 1, qPrintable(run.errors));
    QVERIFY2(lines[0].startsWith(QLatin1String("widget_window: cannot start: ")), qPrintable(run.errors));
    QVERIFY2(lines[0].contains(QLatin1String(":65001")), qPrintable(run.errors));
    QVERIFY(!run.output.contains(QLatin1String("shown")));
  }

  // A small screen, 1024 x 600 pixels, is 512 x 300 design pixels at a
  // scale of 2: the stored position (71, 186) would put the window's lower
  // part below the screen. It moves inside, keeping its size, just as far
  // as it must (the layout may have grown for its text at that scale).
  void windowStartsOnTheScreenAtEveryScale_data() {
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QRect>("area");
    QTest::newRow("1: as stored") << "1" << QRect(0, 0, 1024, 600);
    QTest::newRow("2: moved up inside") << "2" << QRect(0, 0, 512, 300);
  }
  void windowStartsOnTheScreenAtEveryScale() {
    QFETCH(QString, scale);
    QFETCH(QRect, area);
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(R"({"synthesizedFrames": true, "screens": [{"name": "small", "x": 0, "y": 0,
                     "width": 1024, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config.fileName());
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    const auto run = widget_test::RunSelf({QStringLiteral("--probe-placement")}, {}, env);
    const QStringList v = run.output.trimmed().split(u' ');
    QVERIFY2(v.size() == 9, qPrintable(run.output + run.errors));
    const QRect frame(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt());
    QCOMPARE(QRect(v[5].toInt(), v[6].toInt(), v[7].toInt(), v[8].toInt()), area);
    QVERIFY2(area.contains(frame), qPrintable(run.output));
    QVERIFY(frame.width() >= 400 && frame.height() >= 235);
    if (scale == "1") QCOMPARE(frame, QRect(71, 186, 400, 235));
    QCOMPARE(frame.left(), qMin(71, area.right() + 1 - frame.width()));
    QCOMPARE(frame.top(), qMin(186, area.bottom() + 1 - frame.height()));
  }

  void layoutScalesWithTheScreen() {
    auto probe = [](const QString& scale) {
      QProcessEnvironment env;
      env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
      const QString shot = QDir::current().absoluteFilePath(QStringLiteral("widget_window_scale_%1.png").arg(scale));
      const auto run = widget_test::RunSelf({QStringLiteral("--probe-scale"), shot}, {}, env);
      return run.output.trimmed().split(u' ');
    };
    // Device pixel ratio; outer frame in design pixels; client width in
    // design pixels and in the grabbed picture's pixels; the ink of
    // "Maksimum" and its right end; the left edge of the box beside it; the
    // ink of that text in the label's font at twice the run's ratio.
    const QStringList one = probe(QStringLiteral("1"));
    const QStringList two = probe(QStringLiteral("2"));
    const QString both = one.join(u' ') + QStringLiteral(" / ") + two.join(u' ');
    QVERIFY2(one.size() == 8 && two.size() == 8, qPrintable(both));
    QCOMPARE(one[0], QStringLiteral("1"));
    QCOMPARE(two[0], QStringLiteral("2"));
    // At the design's own measures the window is as designed; at 2 its
    // layout may grow where the text measures wider than the scaled design.
    QCOMPARE(one[1], QStringLiteral("400x235"));
    const QStringList grown = two[1].split(u'x');
    QVERIFY2(grown.size() == 2 && grown[0].toInt() >= 400 && grown[1].toInt() >= 235, qPrintable(both));
    for (const QStringList& run : {one, two}) QCOMPARE(run[3].toInt(), run[0].toInt() * run[2].toInt());
    // At 2 the text is as large as the design's font draws it at twice the
    // pixels, whatever the face: not 2 x its width at 1, where hinting moves
    // each glyph to whole pixels, by a tenth of the word in some faces.
    const int inkOne = one[4].toInt(), inkTwo = two[4].toInt();
    QVERIFY2(inkOne > 30 && qAbs(inkTwo - one[7].toInt()) <= 2, qPrintable(both));
    // The ink stays left of the edit box beside it, in the picture's pixels.
    QCOMPARE(one[6].toInt(), 88);
    QVERIFY2(one[5].toInt() < one[6].toInt() && two[5].toInt() < two[6].toInt(), qPrintable(both));
  }

  // At every scale a desktop sets (QT_SCALE_FACTOR, or the dots per inch
  // that Xft.dpi gives), nothing is cut and nothing covered: every label's
  // ink ends short of the box beside it and of the window's edge, every
  // control lies inside the client area with no scroll bar, and the texts
  // of the input dialog and of the error boxes (one for a long entry) fit
  // their controls and each box lies on its screen. The same
  // probe runs on X11 and Wayland in the end-to-end scale run.
  void nothingCutAtEveryScale_data() {
    QTest::addColumn<QString>("scale");
    QTest::addColumn<double>("ratio");
    for (const char* factor : {"1", "1.25", "1.5", "1.75", "2"})
      QTest::newRow(qPrintable(QStringLiteral("QT_SCALE_FACTOR=%1").arg(factor)))
          << factor << QString::fromLatin1(factor).toDouble();
    for (int dpi : {120, 144, 192})
      QTest::newRow(qPrintable(QStringLiteral("%1 dpi").arg(dpi))) << QStringLiteral("dpi:%1").arg(dpi) << dpi / 96.0;
  }
  void nothingCutAtEveryScale() {
    QFETCH(QString, scale);
    QFETCH(double, ratio);
    QTemporaryDir dir;
    const QString shots =
        QDir::current().absoluteFilePath(QStringLiteral("widget_window_layout_%1").arg(QString(scale).remove(u':')));
    const auto run = RunProbeAtScale({QStringLiteral("--probe-layout"), shots}, scale, dir);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));
    QVERIFY2(run.output.startsWith(QStringLiteral("ratio %1 ").arg(ratio)), qPrintable(run.output));
    QVERIFY2(!run.output.contains(QLatin1String("fault:")), qPrintable(run.output));
    // The dialog and both error boxes were looked at.
    QVERIFY2(run.output.contains(QLatin1String("\ndialog checked\n")) &&
                 run.output.contains(QLatin1String("\nerror box checked\n")) &&
                 run.output.contains(QLatin1String("\nerror box of a long entry checked\n")),
             qPrintable(run.output + run.errors));
  }
};

namespace {

// The program's own life, as main() runs it, ended by one of its roads.
int EndByRoad(const QString& road) {
  vcl::AddExitProc([] {
    bool windowShown = false;
    for (QWidget* w : QApplication::topLevelWidgets()) windowShown = windowShown || w->isVisible();
    std::printf("exit procedure: %s, %s\n", windowShown ? "window still shown" : "no window",
                QCoreApplication::instance() != nullptr ? "platform up" : "platform gone");
    std::fflush(stdout);
  });
  Application->Initialize();
  QObject::connect(qApp, &QObject::destroyed, [] {
    std::puts("application deleted");
    std::fflush(stdout);
  });
  Application->CreateForm(Form1);
  QTimer::singleShot(0, [road] {
    std::puts("shown");
    std::fflush(stdout);
    if (road == "koniec") {
      // Anything Koniec's click would still do after the handler.
      QObject::connect(NativeButton(Button2), &QPushButton::clicked, [] { std::puts("after the click"); });
      QTest::mouseClick(NativeButton(Button2), Qt::LeftButton);
    }
    if (road == "close") NativeWindow()->windowHandle()->close();
    if (road == "session") {
      QEvent die(QEvent::Quit);
      QCoreApplication::sendEvent(qApp, &die);
    }
  });
  Application->Run();
  std::puts("run returned");
  std::fflush(stdout);
  vcl::Halt();
}

// The columns from the leftmost to the rightmost dark pixel (text) of
// `image` within `area`, in the picture's pixels; an empty span where none.
std::pair<int, int> InkColumns(const QImage& image, const QRect& area) {
  int left = area.right(), right = area.left();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) {
        left = qMin(left, x);
        right = qMax(right, x);
      }
    }
  }
  return {left, right};
}

// How wide the ink of `text` is in `font` drawn with `ratio` device pixels
// to each pixel, unhinted, as Qt draws text on a scaled screen.
int InkWidthDrawnAt(const QString& text, QFont font, qreal ratio) {
  font.setHintingPreference(QFont::PreferNoHinting);
  const QFontMetrics metrics(font);
  const QSize size(metrics.horizontalAdvance(text) + 2 * metrics.height(), 2 * metrics.height());
  QImage picture(size * ratio, QImage::Format_RGB32);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(metrics.height(), metrics.height() + metrics.ascent() / 2), text);
  }
  const auto [left, right] = InkColumns(picture, picture.rect());
  return right - left + 1;
}

// The window at the screen's scale: prints the device pixel ratio, the outer
// frame, the client width in design pixels and in the grabbed picture, the
// width and the right end of the ink of "Maksimum", the left edge of the
// box beside it in the picture, and how wide the ink of that text is in the
// label's font at twice this ratio; saves the picture.
int ProbeScale(const QString& shotPath) {
  Application->Initialize();
  Application->CreateForm(Form1);
  Form1->Show();
  if (!QTest::qWaitForWindowExposed(NativeWindow())) return 1;
  const QImage image = NativeWindow()->grab().toImage();
  image.save(shotPath);
  const qreal ratio = image.devicePixelRatio();
  const auto* label = qobject_cast<QLabel*>(Native(Label3));
  const QRect g = label->geometry();
  const auto [left, right] = InkColumns(
      image, QRect(QPoint(int(g.left() * ratio), int(g.top() * ratio)),
                   QSize(int(g.width() * ratio), int(g.height() * ratio))));
  const QRect frame = NativeWindow()->frameGeometry();
  std::printf("%g %dx%d %d %d %d %d %d %d\n", ratio, frame.width(), frame.height(), NativeWindow()->width(),
              image.width(), right - left + 1, right, int(Native(Edit2)->x() * ratio),
              InkWidthDrawnAt(label->text(), label->font(), 2 * ratio));
  std::fflush(stdout);
  vcl::Halt();
}

// The rightmost column of dark pixels (text) of `image` in a rectangle given
// in logical pixels, in the picture's pixels; -1 where there is none.
int InkRight(const QImage& image, const QRect& logical, qreal ratio) {
  const QRect area = QRect(QPoint(int(logical.left() * ratio), int(logical.top() * ratio)),
                           QPoint(int((logical.right() + 1) * ratio) - 1, int((logical.bottom() + 1) * ratio) - 1))
                         .intersected(image.rect());
  int right = -1;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.right(); x > right && x >= area.left(); --x)
      if (qGray(image.pixel(x, y)) < 128) right = x;
  return right;
}

int layoutFaults = 0;
void Fault(const QString& what) {
  ++layoutFaults;
  std::printf("fault: %s\n", qPrintable(what));
  std::fflush(stdout);
}

// "W x H at X,Y", as the end-to-end scripts tell a frame.
QString Described(const QRect& r) {
  return QStringLiteral("%1 x %2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

QRect InWindow(QWidget* child, QWidget* window) { return QRect(child->mapTo(window, QPoint(0, 0)), child->size()); }

// A modal box's texts fit their controls and the box lies inside it and on
// its screen.
void CheckBox(QWidget* box, const QString& name, const QString& shots) {
  const QRect inside = box->rect();
  for (QWidget* child : box->findChildren<QWidget*>()) {
    if (!child->isVisible() || !(qobject_cast<QLabel*>(child) || qobject_cast<QLineEdit*>(child) ||
                                 qobject_cast<QPushButton*>(child)))
      continue;
    const QRect g = InWindow(child, box);
    if (!inside.contains(g))
      Fault(QStringLiteral("%1: a control at %2,%3 reaches out of it").arg(name).arg(g.x()).arg(g.y()));
    if (auto* label = qobject_cast<QLabel*>(child); label != nullptr && !label->text().isEmpty()) {
      // What the text needs at the label's width; a pixel more is the
      // rounding of a fractional scale, no line or letter lost.
      const QSize needs = label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width()))
                                            : label->sizeHint();
      if (needs.width() > label->width() + 1 || needs.height() > label->height() + 1)
        Fault(QStringLiteral("%1: the text \"%2\" is cut (it needs %3x%4, it has %5x%6)")
                  .arg(name, label->text())
                  .arg(needs.width())
                  .arg(needs.height())
                  .arg(label->width())
                  .arg(label->height()));
    }
    if (auto* button = qobject_cast<QPushButton*>(child);
        button != nullptr &&
        button->fontMetrics().horizontalAdvance(button->text().remove(u'&')) > button->width() - 4)
      Fault(QStringLiteral("%1: the button text \"%2\" is cut").arg(name, button->text()));
  }
  if (!box->screen()->availableGeometry().contains(box->frameGeometry()))
    Fault(QStringLiteral("%1: partly off its screen (%2 in %3)")
              .arg(name, Described(box->frameGeometry()), Described(box->screen()->availableGeometry())));
  if (shots != QLatin1String("-"))
    box->grab().save(shots + QStringLiteral("-%1.png").arg(QString(name).replace(u' ', u'-')));
  std::printf("%s checked\n", qPrintable(name));
  std::fflush(stdout);
}

// The window cut to its screen's free area scrolls over the rest: a scroll
// bar for each way the controls reach past the client area, and each way
// it scrolls is one the window fills its screen's free area in. Every
// control can be scrolled into view, and the keyboard brings each it moves
// the focus to into view. Prints "scrolls" when the window does.
void CheckScrolling(QWidget* window) {
  auto* area = window->findChild<QScrollArea*>();
  QWidget* content = area->widget();
  const QSize client = window->size(), extent = content->size();
  const bool across = extent.width() > client.width(), down = extent.height() > client.height();
  if (!across && !down) {
    for (auto* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
      if (bar->isVisible()) Fault(QStringLiteral("a scroll bar shows"));
    return;
  }
  std::printf("scrolls %dx%d in %dx%d\n", extent.width(), extent.height(), client.width(), client.height());
  const QRect frame = window->frameGeometry(), free = window->screen()->availableGeometry();
  // Within a pixel: a scaled screen's free area is rounded to whole pixels.
  if ((across && free.width() - frame.width() > 1) || (down && free.height() - frame.height() > 1))
    Fault(QStringLiteral("the window scrolls but is not cut to its screen (%1 in %2)")
              .arg(Described(frame), Described(free)));
  const QSize view = area->viewport()->size();
  if (extent.width() > view.width() && !area->horizontalScrollBar()->isVisible())
    Fault(QStringLiteral("no scroll bar across for a content %1 wide in %2").arg(extent.width()).arg(view.width()));
  if (extent.height() > view.height() && !area->verticalScrollBar()->isVisible())
    Fault(QStringLiteral("no scroll bar down for a content %1 high in %2").arg(extent.height()).arg(view.height()));
  const auto inView = [&](QWidget* control) {
    const QRect shown(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
    // One larger than the view shows its top left part.
    return QRect(QPoint(0, 0), view).contains(QRect(shown.topLeft(), shown.size().boundedTo(view)));
  };
  // The bars reach the far end of every control.
  const QRect reach(0, 0, area->horizontalScrollBar()->maximum() + view.width(),
                    area->verticalScrollBar()->maximum() + view.height());
  const QList<QWidget*> controls = widget_test::ClientControls(window);
  for (int i = 0; i < controls.size(); ++i)
    if (!reach.contains(InWindow(controls[i], content)))
      Fault(QStringLiteral("%1 cannot be scrolled to whole (%2 in %3)")
                .arg(QLatin1String(kNames[i]), Described(InWindow(controls[i], content)), Described(reach)));
  // Round the tab order once, from the first focus.
  QWidget* const first = QApplication::focusWidget();
  do {
    PressKey(Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || !inView(focus)) {
      Fault(QStringLiteral("Tab moved the focus out of view"));
      break;
    }
  } while (QApplication::focusWidget() != first);
}

// The window, the input dialog and two error boxes (a short entry's and a
// long one's) at the screen's scale: prints the device pixel ratio and the
// client size, then a "fault:" line for each text that is cut or covered,
// each control out of the content, a window or box partly off its screen,
// and a scroll bar where the window fits its screen or none where it is cut
// to it (see CheckScrolling). Saves the pictures as <shots>-window.png,
// -dialog.png, -error-box.png, -error-box-of-a-long-entry.png (none for
// "-"); MIN_MAX_PROBE_NO_LONG_ENTRY leaves the long entry's box out. With
// MIN_MAX_PROBE_HOLD set, prints "ready" once the window is
// checked and waits until that file exists, for a picture taken from
// outside.
int ProbeLayout(const QString& shots) {
  Application->Initialize();
  Application->CreateForm(Form1);
  Form1->Show();
  QWidget* window = NativeWindow();
  if (!QTest::qWaitForWindowActive(window)) return 1;
  QTest::qWait(50);  // the frame the platform tells after showing
  const QImage image = window->grab().toImage();
  const qreal ratio = image.devicePixelRatio();
  std::printf("ratio %g client %dx%d frame %d,%d %dx%d\n", ratio, window->width(), window->height(),
              window->frameGeometry().x(), window->frameGeometry().y(), window->frameGeometry().width(),
              window->frameGeometry().height());
  if (shots != QLatin1String("-")) image.save(shots + QStringLiteral("-window.png"));
  if (!window->screen()->availableGeometry().contains(window->frameGeometry()))
    Fault(QStringLiteral("the window is partly off its screen (%1 in %2)")
              .arg(Described(window->frameGeometry()), Described(window->screen()->availableGeometry())));
  // The texts are looked at in the whole content, also where the window
  // shows only part of it; unscrolled, it starts at the client area's top
  // left corner.
  QWidget* const content = window->findChild<QScrollArea*>()->widget();
  const QImage whole = content->grab().toImage();
  const QRect client(QPoint(0, 0), window->size().expandedTo(content->size()));
  // Scrolled across, the window's edge is the content's: the ink may reach
  // its last pixel, as it reaches a label's own last one.
  const int spare = content->width() > window->width() ? 0 : 1;
  const QList<QWidget*> controls = widget_test::ClientControls(window);
  for (int i = 0; i < controls.size(); ++i)
    if (!client.contains(InWindow(controls[i], content)))
      Fault(QStringLiteral("%1 reaches out of the client area").arg(QLatin1String(kNames[i])));
  for (Control c : {Label1, Label2, Label3, Label4}) {
    auto* label = qobject_cast<QLabel*>(Native(c));
    const QRect g = InWindow(label, content);
    // What the label may use: up to the nearest control right of it on its
    // line, or the window's edge; its ink ends a pixel short of that (of
    // a control beside it) or inside it (of the edge of a scrolled window).
    int limit = client.width();
    QString beside = QStringLiteral("the window's edge");
    for (int i = 0; i < controls.size(); ++i) {
      const QRect o = InWindow(controls[i], content);
      if (controls[i] != label && o.left() > g.left() && o.top() <= g.bottom() && g.top() <= o.bottom() &&
          o.left() < limit) {
        limit = o.left();
        beside = QLatin1String(kNames[i]);
      }
    }
    const int ink = InkRight(whole, QRect(g.left(), g.top(), limit - g.left(), g.height()), ratio);
    if (ink < 0) Fault(QStringLiteral("%1 shows no text").arg(QLatin1String(kNames[c])));
    if (ink >= int((limit - (beside == QLatin1String("the window's edge") ? spare : 1)) * ratio))
      Fault(QStringLiteral("%1 \"%2\" reaches %3 (ink to %4, it at %5)")
                .arg(QLatin1String(kNames[c]), label->text(), beside)
                .arg(ink)
                .arg(int(limit * ratio)));
    if (g.right() >= limit) Fault(QStringLiteral("%1 runs under %2").arg(QLatin1String(kNames[c]), beside));
    if (label->fontMetrics().horizontalAdvance(label->text()) > label->width())
      Fault(QStringLiteral("%1 \"%2\" is cut at its own edge").arg(QLatin1String(kNames[c]), label->text()));
  }
  CheckScrolling(window);
  if (const QByteArray hold = qgetenv("MIN_MAX_PROBE_HOLD"); !hold.isEmpty()) {
    std::puts("ready");
    std::fflush(stdout);
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(QString::fromLocal8Bit(hold)) && waited.elapsed() < 30000) QTest::qWait(20);
  }
  // The dialog, and the error box for a text that is no number; then the
  // error box for the longest text the dialog takes, of a wide letter,
  // which wraps into many lines.
  const auto entered = [&](const QString& text, const QString& boxName, bool checkDialog) {
    OnNextModal([&](QWidget* dialog) {
      if (checkDialog) CheckBox(dialog, QStringLiteral("dialog"), shots);
      OnNextModal([&](QWidget* box) {
        CheckBox(box, boxName, shots);
        PressKey(Qt::Key_Return);
      });
      TypeText(text);
      PressKey(Qt::Key_Return);
    });
    QTest::mouseClick(NativeButton(Button1), Qt::LeftButton);
  };
  entered(QStringLiteral("12a"), QStringLiteral("error box"), true);
  // A screen too small for the long entry's box however wide its lines
  // (320x240) leaves that box out.
  if (qEnvironmentVariableIsSet("MIN_MAX_PROBE_NO_LONG_ENTRY")) {
    std::puts("error box of a long entry left out");
  } else {
    entered(QString(255, u'W'), QStringLiteral("error box of a long entry"), false);
  }
  std::printf("faults %d\n", layoutFaults);
  std::fflush(stdout);
  vcl::Halt();
}

// Prints where the window's outer frame is once it is shown, and the
// screen's free area, both in design pixels.
int ProbePlacement() {
  Application->Initialize();
  Application->CreateForm(Form1);
  Form1->Show();
  if (!QTest::qWaitForWindowExposed(NativeWindow())) return 1;
  QTest::qWait(50);  // the frame the platform tells after showing
  const QRect frame = NativeWindow()->frameGeometry();
  const QRect area = NativeWindow()->screen()->availableGeometry();
  std::printf("%d %d %d %d in %d %d %d %d\n", frame.x(), frame.y(), frame.width(), frame.height(), area.x(), area.y(),
              area.width(), area.height());
  std::fflush(stdout);
  vcl::Halt();
}

// The error box at the screen's scale: prints the stop sign's device pixel
// ratio, its width in device pixels, the widest soft edge along its middle
// row (pixels neither clear nor opaque), and whether the OK button carries
// an icon where the style gives dialog buttons icons.
int ProbeErrorBox() {
  Application->Initialize();
  QApplication::setStyle(new widget_test::ButtonIconsStyle);
  Application->CreateForm(Form1);
  Form1->Show();
  if (!QTest::qWaitForWindowExposed(NativeWindow())) return 1;
  OnNextModal([](QWidget* modal) {
    QPixmap sign;
    for (auto* label : modal->findChildren<QLabel*>())
      if (!label->pixmap().isNull()) sign = label->pixmap();
    const QImage image = sign.toImage().convertToFormat(QImage::Format_ARGB32);
    int widest = 0, run = 0;
    const int y = image.height() / 2;
    for (int x = 0; x < image.width(); ++x) {
      const int alpha = qAlpha(image.pixel(x, y));
      run = (alpha == 0 || alpha == 255) ? 0 : run + 1;
      widest = qMax(widest, run);
    }
    bool buttonIcon = false;
    for (auto* button : modal->findChildren<QPushButton*>()) buttonIcon = buttonIcon || !button->icon().isNull();
    std::printf("%g %d %d %s\n", sign.devicePixelRatio(), image.width(), widest, buttonIcon ? "icon" : "plain");
    std::fflush(stdout);
    PressKey(Qt::Key_Return);
  });
  QTest::mouseClick(NativeButton(Button3), Qt::LeftButton);
  vcl::Halt();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--probe-error-box") == 0) return ProbeErrorBox();
  if (argc == 2 && std::strcmp(argv[1], "--probe-placement") == 0) return ProbePlacement();
  if (argc == 3 && std::strcmp(argv[1], "--end-by") == 0) return EndByRoad(QString::fromLatin1(argv[2]));
  if (argc == 3 && std::strcmp(argv[1], "--probe-layout") == 0) return ProbeLayout(QString::fromLocal8Bit(argv[2]));
  if (argc == 3 && std::strcmp(argv[1], "--probe-scale") == 0) return ProbeScale(QString::fromLocal8Bit(argv[2]));
  QApplication app(argc, argv);
  WindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
