#pragma once
// The Windows platform: the application window, the message loop and the
// modal loops inside it, and the error box.
#include <windows.h>

#include <memory>
#include <vector>

#include "vcl/driver/platform.h"

namespace vcl::win32 {

class ApplicationWindow;

class Win32Platform final : public driver::Platform {
 public:
  Win32Platform();
  ~Win32Platform() override;

  std::string ProgramFileName() override;
  void Start(driver::PlatformEvents& events, const driver::ApplicationIdentity& identity) override;
  std::unique_ptr<driver::WindowPeer> MakeWindow(driver::WindowEvents& events,
                                                  const driver::WindowOptions& options) override;
  driver::ShowState StartupShowState() override;
  driver::Size MeasureText(const TFont& font, const std::string& text) override;
  driver::Size MeasureWrappedText(const TFont& font, const std::string& text, int width) override;
  driver::Rect WorkArea(const driver::WindowPeer* nearWindow) override;
  void RunLoop() override;
  void QuitLoop() override;
  driver::ModalEnd RunModalLoop() override;
  void EndModalLoop() override;
  std::unique_ptr<driver::ErrorBoxMeasures> MeasureErrorBox(const driver::ErrorBoxContent& box) override;
  driver::ModalEnd ShowErrorBox(const driver::ErrorBoxContent& box) override;
  void Shutdown() noexcept override;
  [[noreturn]] void EndProcess(int code) override;

  // The application window; null before Start.
  HWND ApplicationHandleForTests() const;

 private:
  driver::ModalEnd ModalEndNow() const;
  HWND MainWindow() const;

  bool started_ = false;
  bool shutDown_ = false;
  bool quitRequested_ = false;
  // The modal loops running, innermost last: whether each was told to end.
  std::vector<bool> modalLoops_;
  std::unique_ptr<ApplicationWindow> application_;
};

// How the program was asked to show its main window, from the
// STARTUPINFO flags and show command its launcher gave.
driver::ShowState ShowStateFromStartup(DWORD flags, WORD showWindow);

}  // namespace vcl::win32
