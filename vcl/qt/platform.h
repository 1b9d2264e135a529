#pragma once
// The Linux platform: one QApplication, its event loop, and the modal boxes.
#include <QApplication>
#include <memory>

#include "vcl/driver/platform.h"

namespace vcl::qt {

class SessionEnd;

class QtPlatform final : public driver::Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;

  std::string ProgramFileName() override;
  void Start(driver::PlatformEvents& events, const driver::ApplicationIdentity& identity) override;
  std::unique_ptr<driver::WindowPeer> MakeWindow(driver::WindowEvents& events) override;
  driver::ShowState StartupShowState() override;
  driver::Size MeasureText(const TFont& font, const std::string& text) override;
  void RunLoop() override;
  void QuitLoop() override;
  driver::ModalEnd ShowErrorBox(const std::string& caption, const std::string& text) override;
  driver::InputAnswer InputQuery(const std::string& caption, const std::string& prompt, const std::string& initial,
                                 int maxLength) override;
  void Shutdown() noexcept override;
  [[noreturn]] void EndProcess(int code) override;

 private:
  // How a modal box that just returned was ended.
  driver::ModalEnd ModalEndNow() const;

  bool started_ = false;
  bool running_ = false;
  bool quitRequested_ = false;
  std::unique_ptr<QApplication> ownedApp_;
  std::unique_ptr<SessionEnd> sessionEnd_;
};

}  // namespace vcl::qt
