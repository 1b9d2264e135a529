// The Linux platform: one QApplication, its event loop, and the modal boxes.
#include <QApplication>
#include <QFileInfo>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "vcl/driver/platform.h"
#include "vcl/qt/error_box.h"
#include "vcl/qt/fonts.h"
#include "vcl/qt/input_dialog.h"
#include "vcl/qt/session_end.h"
#include "vcl/qt/text.h"
#include "vcl/qt/window.h"

namespace vcl::qt {
namespace {

class QtPlatform final : public driver::Platform {
 public:
  ~QtPlatform() override { Shutdown(); }

  // Asked before the application exists, so it cannot come from Qt.
  std::string ProgramFileName() override {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length > 0 && static_cast<size_t>(length) < sizeof path) return std::string(path, static_cast<size_t>(length));
    if (QCoreApplication::instance() != nullptr) return FromQt(QCoreApplication::applicationFilePath());
    return {};
  }

  void Start(driver::PlatformEvents& events) override {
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
      ownedApp_ = std::make_unique<QApplication>(argc, argv);
    }
    // The core ends the loop when the main window closes, not Qt.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The program file's name, "min_max" for the program, names it to the
    // desktop (window class, task bar grouping, its .desktop entry).
    const QString name = QFileInfo(ToQt(ProgramFileName())).fileName().section(u'.', 0, 0);
    if (!name.isEmpty()) {
      QCoreApplication::setApplicationName(name);
      QGuiApplication::setDesktopFileName(name);
    }
    sessionEnd_ = std::make_unique<SessionEnd>(events);
  }

  std::unique_ptr<driver::WindowPeer> CreateWindow(driver::WindowEvents& events) override {
    return CreateWindowPeer(events);
  }

  // X11 has no standard way for a launcher to ask for a maximized or
  // minimized start, so the window opens as designed.
  driver::ShowState StartupShowState() override { return driver::ShowState::Normal; }

  void RunLoop() override {
    // The loop may have been told to end before it began.
    if (!quitRequested_ && QCoreApplication::instance() != nullptr) {
      running_ = true;
      QApplication::exec();
      running_ = false;
    }
    quitRequested_ = false;
  }

  void QuitLoop() override {
    // exit() also ends every modal loop running inside the main one, so an
    // end of session during a dialog ends the program as well.
    if (!running_) quitRequested_ = true;
    if (QCoreApplication::instance() != nullptr) QCoreApplication::exit(0);
  }

  void ShowErrorBox(const std::string& caption, const std::string& text) override {
    qt::ShowErrorBox(caption, text);
  }

  std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& initial, int maxLength) override {
    return RunInputDialog(caption, prompt, initial, maxLength);
  }

  void Shutdown() noexcept override {
    sessionEnd_.reset();
    if (ownedApp_) {
      // Widgets whose deletion waited for the loop go before the application.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      ownedApp_.reset();
    }
  }

  // The program keeps no stream of its own: std::cout and std::cerr write
  // through to C's stdio as long as they stay synchronized with it (the
  // default), so flushing stdio flushes them too, and the start never has to
  // set up the iostreams and their locale for this.
  [[noreturn]] void ExitProcess(int code) override {
    std::fflush(nullptr);
    std::exit(code);
  }

 private:
  bool started_ = false;
  bool running_ = false;
  bool quitRequested_ = false;
  std::unique_ptr<QApplication> ownedApp_;
  std::unique_ptr<SessionEnd> sessionEnd_;
};

}  // namespace
}  // namespace vcl::qt

std::unique_ptr<vcl::driver::Platform> vcl::driver::CreatePlatform() {
  return std::make_unique<vcl::qt::QtPlatform>();
}
