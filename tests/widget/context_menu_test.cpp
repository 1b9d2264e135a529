// The context menu Qt gives an edit box (Undo, Cut, Copy, Paste...), in the
// program's window and in the input dialog: in the desktop's language, from
// Qt's own translations, and in the font of its box. Each desktop language
// is a child process of this executable started with that environment, as
// the program starts from a desktop session.
#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QWindow>
#include <cstdio>
#include <cstring>

#include "vcl/forms.h"
#include "vcl/system.h"
#include "vcl/qt/window.h"
#include "widget_support.h"
#include "window/min_max.h"

using vcl::Application;

namespace {

QWidget* NativeWindow() { return vcl::qt::NativeWidget(*Form1->WindowHandle()); }

// Opens the box's menu with a right click, as the window system delivers
// one, or with Shift+F10 in the focused box, and prints what it shows: one
// line for the menu's font, one for each entry. Then closes it.
enum class Road { RightClick, ShiftF10 };

bool PrintMenuOf(QLineEdit* box, const char* name, Road road) {
  if (road == Road::RightClick)
    QTest::mouseClick(box->window()->windowHandle(), Qt::RightButton, {}, box->mapTo(box->window(), box->rect().center()));
  else
    widget_test::PressKey(Qt::Key_F10, Qt::ShiftModifier);
  QMenu* menu = nullptr;
  if (!QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }))
    return false;
  std::printf("font %s %s %s\n", name, menu->font() == box->font() ? "box's" : "other",
              box->font() == QApplication::font() ? "application's" : "own");
  for (const QAction* entry : menu->actions())
    if (!entry->isSeparator()) std::printf("entry %s %s\n", name, entry->text().section(u'\t', 0, 0).toUtf8().constData());
  std::fflush(stdout);
  QTest::keyClick(menu, Qt::Key_Escape);
  return QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; });
}

// The child: the program's start, the menu of Edit1 by the mouse, then the
// menu of the dialog's box (which has the focus) by the keyboard, and the
// direction the application lays itself out in.
int ProbeMenus() {
  Application->Initialize();
  Application->CreateForm(Form1);
  Form1->Show();
  if (!QTest::qWaitForWindowActive(NativeWindow())) return 1;
  // The window's controls in the order they are made: Label1, Label2, Edit1...
  const QList<QWidget*> controls = widget_test::ClientControls(NativeWindow());
  if (!PrintMenuOf(qobject_cast<QLineEdit*>(controls.value(2)), "Edit1", Road::RightClick)) return 2;
  bool dialogMenu = false;
  widget_test::OnNextModal([&](QWidget* dialog) {
    dialogMenu = PrintMenuOf(dialog->findChild<QLineEdit*>(), "dialog", Road::ShiftF10);
    widget_test::TypeText(QStringLiteral("1"));
    widget_test::PressKey(Qt::Key_Return);
  });
  QTest::mouseClick(qobject_cast<QPushButton*>(controls.value(7)), Qt::LeftButton);  // "Wprowadz dane"
  if (!dialogMenu || widget_test::ModalMissed()) return 3;
  std::printf("direction %s\n", QGuiApplication::layoutDirection() == Qt::LeftToRight ? "left-to-right" : "right-to-left");
  std::fflush(stdout);
  vcl::Halt();
}

// What the child printed, as lines.
QStringList Lines(const widget_test::ChildRun& run, const QString& kind) {
  QStringList lines;
  for (const QString& line : run.output.split(u'\n'))
    if (line.startsWith(kind + u' ')) lines << line.mid(kind.size() + 1);
  return lines;
}

class ContextMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // A Polish locale of the C library's, as a Polish desktop has generated
    // one (a fresh machine has none): made here, from Debian's `locales`.
    QVERIFY(locales_.isValid());
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("pl_PL"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                     locales_.filePath(QStringLiteral("pl_PL.UTF-8"))});
    QVERIFY2(localedef.waitForFinished(60000) && localedef.exitCode() == 0,
             qPrintable(QStringLiteral("localedef: ") + QString::fromLocal8Bit(localedef.readAllStandardError())));
    // The menus in the language Qt's texts are written in.
    english_ = RunAt({QStringLiteral("LC_ALL=C.UTF-8")});
    QVERIFY2(english_.exitCode == 0, qPrintable(english_.errors));
    QVERIFY2(Lines(english_, QStringLiteral("entry")).contains(QStringLiteral("Edit1 &Undo")), qPrintable(english_.output));
  }

  // Each desktop's language, given as a desktop session gives it.
  void theMenuSpeaksTheDesktopsLanguage_data() {
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("language");  // of Qt's translation; empty: English
    QTest::newRow("C") << QStringList{QStringLiteral("LC_ALL=C.UTF-8")} << QString();
    QTest::newRow("LANG Polish") << QStringList{QStringLiteral("LANG=pl_PL.UTF-8")} << QStringLiteral("pl");
    QTest::newRow("LC_ALL Polish") << QStringList{QStringLiteral("LANG=C.UTF-8"), QStringLiteral("LC_ALL=pl_PL.UTF-8")}
                                   << QStringLiteral("pl");
    QTest::newRow("LANGUAGE Polish over C") << QStringList{QStringLiteral("LC_ALL=C.UTF-8"), QStringLiteral("LANGUAGE=pl")}
                                            << QStringLiteral("pl");
    QTest::newRow("LANGUAGE English over Polish")
        << QStringList{QStringLiteral("LANG=pl_PL.UTF-8"), QStringLiteral("LANGUAGE=en_US:pl")} << QString();
    QTest::newRow("LANGUAGE Arabic, a right-to-left language")
        << QStringList{QStringLiteral("LC_ALL=C.UTF-8"), QStringLiteral("LANGUAGE=ar")} << QStringLiteral("ar");
  }

  void theMenuSpeaksTheDesktopsLanguage() {
    QFETCH(QStringList, environment);
    QFETCH(QString, language);
    const widget_test::ChildRun run = RunAt(environment);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));

    // What Qt's translation says each English entry is.
    QTranslator translation;
    if (!language.isEmpty())
      QVERIFY2(translation.load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)),
               qPrintable(QStringLiteral("no Qt translation for %1 here (Debian: qt6-translations-l10n)").arg(language)));
    QStringList expected;
    int translated = 0;
    for (const QString& entry : Lines(english_, QStringLiteral("entry"))) {
      const QString box = entry.section(u' ', 0, 0), text = entry.section(u' ', 1);
      const QString theirs = language.isEmpty() ? QString() : translation.translate("QLineEdit", text.toUtf8().constData());
      translated += theirs.isEmpty() || theirs == text ? 0 : 1;
      expected << box + u' ' + (theirs.isEmpty() ? text : theirs);
    }
    if (!language.isEmpty()) QVERIFY2(translated >= 5, qPrintable(expected.join(u'\n')));
    QCOMPARE(Lines(run, QStringLiteral("entry")), expected);

    // Each menu in its box's font, which the layout gave the box.
    QCOMPARE(Lines(run, QStringLiteral("font")),
             (QStringList{QStringLiteral("Edit1 box's own"), QStringLiteral("dialog box's own")}));
    // The window keeps the stored layout's direction in any language.
    QCOMPARE(Lines(run, QStringLiteral("direction")), QStringList{QStringLiteral("left-to-right")});
  }

 private:
  // The child under the locale settings given, "NAME=value" each; the others
  // are not set. The Polish locale made here is the C library's only one.
  widget_test::ChildRun RunAt(const QStringList& settings) {
    QProcessEnvironment env;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) env.insert(QString::fromLatin1(name), QString());
    for (const QString& setting : settings) env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    if (settings.join(u' ').contains(QLatin1String("pl_PL"))) env.insert(QStringLiteral("LOCPATH"), locales_.path());
    return widget_test::RunSelf({QStringLiteral("--probe-menus")}, {}, env);
  }

  QTemporaryDir locales_;
  widget_test::ChildRun english_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--probe-menus") == 0) return ProbeMenus();
  QApplication app(argc, argv);
  ContextMenuTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "context_menu_test.moc"
