#include "vcl/qt/platform.h"

#include <QAccessible>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageLogContext>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "vcl/qt/built_in_images.h"
#include "vcl/qt/compositor_gone.h"
#include "vcl/qt/error_box.h"
#include "vcl/qt/fonts.h"
#include "vcl/qt/modal_loop.h"
#include "vcl/qt/session_end.h"
#include "vcl/qt/text.h"
#include "vcl/qt/text_measures.h"
#include "vcl/qt/window.h"
#include "vcl/qt/x11.h"

namespace vcl::qt {

namespace {
// The program's icon: pixels built into the program, shown as they are. A
// program without them simply has no icon of its own.
QIcon ProgramIcon(const std::string& resource) {
  const QImage pixels = BuiltInImage(ToQt(resource));
  return pixels.isNull() ? QIcon() : QIcon(QPixmap::fromImage(pixels));
}

// While Qt brings up its platform, its messages are held back. Where no
// display can be reached, Qt says so in several messages and then aborts
// with a core dump; the program says it in one line instead and ends with
// the code 1. Once the application stands, what was held goes out as usual.
class StartMessages {
 public:
  explicit StartMessages(std::string program) {
    program_ = std::move(program);
    previous_ = qInstallMessageHandler(&Hold);
  }
  ~StartMessages() {
    qInstallMessageHandler(previous_);
    for (const Held& m : held_) {
      const QMessageLogContext context(m.file, m.line, m.function, m.category);
      previous_(m.type, context, m.text);
    }
    held_.clear();
  }
  StartMessages(const StartMessages&) = delete;
  StartMessages& operator=(const StartMessages&) = delete;

 private:
  struct Held {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
  };

  static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
      held_.push_back({type, context.file, context.line, context.function, context.category, text});
      return;
    }
    // The first thing Qt complained of is the cause ("could not connect to
    // display :1"); the fatal message itself is Qt's general advice.
    QString cause = text.section(u'\n', 0, 0);
    for (const Held& m : held_) {
      if (m.type == QtWarningMsg || m.type == QtCriticalMsg) {
        cause = m.text.section(u'\n', 0, 0);
        break;
      }
    }
    std::fprintf(stderr, "%s: cannot start: %s\n", program_.c_str(), cause.trimmed().toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
  }

  static inline std::string program_;
  static inline QtMessageHandler previous_ = nullptr;
  static inline std::vector<Held> held_;
};

// Qt's own texts (an edit box's menu, the names of accessible actions) in
// the desktop's language (LANGUAGE, else LC_ALL, LC_MESSAGES, LANG), from
// the translations Qt's installation has (Debian: qt6-translations-l10n).
// They are written in English: an English desktop looks nothing up, and one
// without a translation here costs only the look for the file.
std::unique_ptr<QTranslator> QtTranslation() {
  const QLocale desktop = QLocale::system();
  const QStringList languages = desktop.uiLanguages();
  if (languages.isEmpty() || languages.front().startsWith(QLatin1String("en")) ||
      languages.front() == QLatin1String("C"))
    return nullptr;
  auto translation = std::make_unique<QTranslator>();
  if (!translation->load(desktop, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return nullptr;
  QCoreApplication::installTranslator(translation.get());
  // The window and its controls are laid out left to right by the stored
  // layout, whatever the language of Qt's texts (a translation for a
  // right-to-left language would turn the application around).
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  return translation;
}

}  // namespace

QtPlatform::QtPlatform() = default;

QtPlatform::~QtPlatform() { Shutdown(); }

// Asked before the application exists, so it cannot come from Qt.
std::string QtPlatform::ProgramFileName() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  if (length > 0 && static_cast<size_t>(length) < sizeof path) return std::string(path, static_cast<size_t>(length));
  if (QCoreApplication::instance() != nullptr) return FromQt(QCoreApplication::applicationFilePath());
  return {};
}

namespace {
// Qt's Wayland plugin of Qt 6.4 (no longer that of 6.8) asks the compositor
// to activate the window with the keyboard whenever the focus moves inside
// the program (the only receiver of this signal in a widget program, so on
// a Qt without it this drops nothing). The main window, given the
// keyboard back as the input dialog goes, asks so just as the error box that
// follows it maps: the request reaches the compositor once the box has the
// keyboard, and sway marks the main window urgent. The program activates
// its windows itself, when it means to.
void AskActivationOnlyWhenMeant() {
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
    QObject::disconnect(qApp, &QGuiApplication::focusObjectChanged, nullptr, nullptr);
}
}  // namespace

void QtPlatform::Start(driver::PlatformEvents& events, const driver::ApplicationIdentity& identity) {
  if (started_) return;
  started_ = true;
  PrepareFontRendering();
  if (QApplication::instance() == nullptr) {
    // The program takes no arguments; Qt still reads its environment
    // (QT_QPA_PLATFORM, QT_SCALE_FACTOR, DISPLAY). Qt keeps a reference to
    // argc and argv for the application's whole life.
    static std::string programPath = ProgramFileName();
    static char* argv[] = {programPath.data(), nullptr};
    static int argc = 1;
    const StartMessages messages(FromQt(QFileInfo(ToQt(programPath)).fileName()));
    ownedApp_ = std::make_unique<QApplication>(argc, argv);
  }
  translation_ = QtTranslation();
  EndWithOneWhenCompositorGoes();
  AskActivationOnlyWhenMeant();
  // Asked now, the server's answers are in when the first window needs them.
  x11::PrefetchAtoms();
  // The font database's first reading takes a few milliseconds, which the
  // first text waits for: it is read on the side while the program reads
  // its window's layout and makes the native window.
  measures_ = std::make_unique<TextMeasures>();
  measures_->ReadFontDatabase();
  // Qt brings up its accessibility bridge (a connection to the session's
  // accessibility bus) with the first text a control is given, and the
  // first control waits for the font database before it gets its text:
  // asked now, the bridge comes up while the database is being read.
  (void)QAccessible::isActive();
  // The core ends the loop when the main window closes, not Qt.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  // The program file's name, "min_max" for the program, names it to the
  // desktop (window class, task bar grouping, its .desktop entry).
  const QString name = QFileInfo(ToQt(ProgramFileName())).fileName().section(u'.', 0, 0);
  if (!name.isEmpty()) {
    QCoreApplication::setApplicationName(name);
    QGuiApplication::setDesktopFileName(name);
  }
  QGuiApplication::setWindowIcon(ProgramIcon(identity.icon));
  SetApplicationTitle(ToQt(identity.title));
  sessionEnd_ = std::make_unique<SessionEnd>(events);
}

std::unique_ptr<driver::WindowPeer> QtPlatform::MakeWindow(driver::WindowEvents& events,
                                                           const driver::WindowOptions& options) {
  return CreateWindowPeer(events, options);
}

// X11 has no standard way for a launcher to ask for a maximized or
// minimized start, so the window opens as designed.
driver::ShowState QtPlatform::StartupShowState() { return driver::ShowState::Normal; }

driver::Size QtPlatform::MeasureText(const TFont& font, const std::string& text) {
  const bool wholePixels = WholePixelGlyphs();
  if (measures_ != nullptr) {
    if (const std::optional<driver::Size> size = measures_->Take(font, text, wholePixels)) return *size;
  }
  if (std::find(measuredHere_.begin(), measuredHere_.end(), font) == measuredHere_.end()) measuredHere_.push_back(font);
  return MeasureLine(ToQFont(font, wholePixels), ToQt(text));
}

void QtPlatform::MeasureTextSoon(const TFont& font, const std::string& text) {
  if (QCoreApplication::instance() == nullptr) return;
  if (std::find(measuredHere_.begin(), measuredHere_.end(), font) != measuredHere_.end()) return;
  if (measures_ == nullptr) measures_ = std::make_unique<TextMeasures>();
  measures_->Ask(font, text, WholePixelGlyphs());
}

driver::Size QtPlatform::MeasureWrappedText(const TFont& font, const std::string& text, int width) {
  // Laid out as a word-wrapping label lays out plain text (what the
  // label's height for a width is made of), so that the label shows every
  // line in the height measured here.
  const QFontMetrics metrics(ToQFont(font));
  const QRect lines = metrics.boundingRect(QRect(0, 0, qMax(1, width), 2000),
                                           Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, ToQt(text));
  return {lines.width(), lines.height()};
}

driver::Rect QtPlatform::WorkArea(const driver::WindowPeer* near) {
  const QWidget* window = near != nullptr ? NativeWidget(*near) : nullptr;
  const QScreen* screen = window != nullptr ? window->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  // Device-independent pixels, which are the design pixels here.
  const QRect area = screen->availableGeometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

void QtPlatform::RunLoop() {
  // The loop may have been told to end before it began.
  if (!quitRequested_ && QCoreApplication::instance() != nullptr) {
    running_ = true;
    // Reading the font database on the measuring thread leaves memory free
    // on that thread's own heap, which nothing else uses; it goes back to
    // the system once the window is up (given back at the start, it kept
    // the GUI thread's heap locked meanwhile).
    static const bool trimLater = (QTimer::singleShot(1000, [] { malloc_trim(0); }), true);
    (void)trimLater;
    QApplication::exec();
    running_ = false;
  }
  quitRequested_ = false;
}

void QtPlatform::QuitLoop() {
  // exit() also ends every modal loop running inside the main one; each of
  // them then reports the application's end.
  quitRequested_ = true;
  ModalLoop::ApplicationEnding();
  // With no loop running, Qt would keep the quit for the next loop to
  // begin, whatever it is for; the flag above ends RunLoop before it begins.
  if (QCoreApplication::instance() != nullptr && QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

driver::ModalEnd QtPlatform::ModalEndNow() const {
  return quitRequested_ ? driver::ModalEnd::ApplicationEnding : driver::ModalEnd::Closed;
}

driver::ModalEnd QtPlatform::RunModalLoop() {
  // A loop told to end before it began (QuitLoop) does not begin.
  if (quitRequested_ || QCoreApplication::instance() == nullptr) return driver::ModalEnd::ApplicationEnding;
  {
    // QCoreApplication::exit(), which QuitLoop calls, ends this loop as well.
    ModalLoop loop;
    loop.Exec();
  }
  return ModalEndNow();
}

void QtPlatform::EndModalLoop() { ModalLoop::EndInnermost(); }

std::unique_ptr<driver::ErrorBoxMeasures> QtPlatform::MeasureErrorBox(const driver::ErrorBoxContent& box) {
  return qt::MeasureErrorBox(box);
}

driver::ModalEnd QtPlatform::ShowErrorBox(const driver::ErrorBoxContent& box) {
  if (quitRequested_) return driver::ModalEnd::ApplicationEnding;
  qt::ShowErrorBox(box);
  return ModalEndNow();
}

void QtPlatform::Shutdown() noexcept {
  sessionEnd_.reset();
  // Its thread uses the application's fonts.
  measures_.reset();
  // From inside the application's own dispatch (the session's end, a click
  // that ends the program) the application stays: the process ends next.
  if (ownedApp_ && !running_) {
    // Widgets whose deletion waited for the loop go before the application.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Qt's Wayland display, torn down, waits for its event thread, which a
    // compositor that has just closed our window can leave blocked in its
    // read for good (seen on a loaded machine). The windows are gone by
    // now and the process ends next, which closes the connection as well.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
      (void)ownedApp_.release();
      return;
    }
    ownedApp_.reset();
  }
}

// The program keeps no stream of its own: std::cout and std::cerr write
// through to C's stdio as long as they stay synchronized with it (the
// default), so flushing stdio flushes them too. The process ends without
// running static destructors: everything of the program is released by
// then, and the toolkit's own state must not be torn down a second time.
[[noreturn]] void QtPlatform::EndProcess(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace vcl::qt
