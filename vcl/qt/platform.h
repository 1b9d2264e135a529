#pragma once
// The Linux platform: one QApplication, its event loop, the nested loops of
// modal windows, and the error box.
#include <QApplication>
#include <QTranslator>
#include <memory>
#include <vector>

#include "vcl/driver/platform.h"

namespace vcl::qt {

class SessionEnd;
class TextMeasures;

class QtPlatform final : public driver::Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;

  std::string ProgramFileName() override;
  void Start(driver::PlatformEvents& events, const driver::ApplicationIdentity& identity) override;
  std::unique_ptr<driver::WindowPeer> MakeWindow(driver::WindowEvents& events,
                                                 const driver::WindowOptions& options) override;
  driver::ShowState StartupShowState() override;
  driver::Size MeasureText(const TFont& font, const std::string& text) override;
  void MeasureTextSoon(const TFont& font, const std::string& text) override;
  driver::Size MeasureWrappedText(const TFont& font, const std::string& text, int width) override;
  driver::Rect WorkArea(const driver::WindowPeer* near) override;
  void RunLoop() override;
  void QuitLoop() override;
  driver::ModalEnd RunModalLoop() override;
  void EndModalLoop() override;
  std::unique_ptr<driver::ErrorBoxMeasures> MeasureErrorBox(const driver::ErrorBoxContent& box) override;
  driver::ModalEnd ShowErrorBox(const driver::ErrorBoxContent& box) override;
  void Shutdown() noexcept override;
  [[noreturn]] void EndProcess(int code) override;

 private:
  // How a modal box that just returned was ended.
  driver::ModalEnd ModalEndNow() const;

  bool started_ = false;
  bool running_ = false;
  bool quitRequested_ = false;
  std::unique_ptr<QApplication> ownedApp_;
  // Qt's own texts in the desktop's language; none for an English desktop.
  std::unique_ptr<QTranslator> translation_;
  std::unique_ptr<SessionEnd> sessionEnd_;
  // Texts measured on the side, and the fonts measured here already (their
  // faces are loaded on this thread, and measure here at once).
  std::unique_ptr<TextMeasures> measures_;
  std::vector<TFont> measuredHere_;
};

}  // namespace vcl::qt
