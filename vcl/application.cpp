#include <cstdio>

#include "vcl/display_rules.h"
#include "vcl/forms.h"
#include "vcl/guarded.h"
#include "vcl/platform_access.h"

namespace vcl {

// Never destroyed: Halt takes the windows down, and the process ends
// without the object's own destructor running after the platform is gone.
TApplication* Application = new TApplication();

TApplication::TApplication(TComponent* Owner) : TComponent(Owner) {}

TApplication::~TApplication() { DestroyComponents(); }

void TApplication::Initialize() {
  if (initialized_) return;
  ThePlatform().Start(*this);
  initialized_ = true;
}

void TApplication::Run() {
  Initialize();
  if (mainForm_ == nullptr) return;
  mainForm_->ShowWithState(ThePlatform().StartupShowState());
  // Closing the window while it was being shown ends the run at once.
  if (terminated_) return;
  running_ = true;
  ThePlatform().RunLoop();
  running_ = false;
}

void TApplication::Terminate() {
  terminated_ = true;
  if (initialized_) ThePlatform().QuitLoop();
}

const std::string& TApplication::Title() const {
  if (!titleKnown_) {
    title_ = TitleFromProgramFile(ThePlatform().ProgramFileName());
    titleKnown_ = true;
  }
  return title_;
}

void TApplication::HandleException(TObject* /*Sender*/) noexcept {
  if (std::exception_ptr error = std::current_exception()) ShowException(error);
}

void TApplication::ShowException(std::exception_ptr error) noexcept {
  try {
    const std::string text = WithFullStop(ExceptionMessage(error));
    try {
      ThePlatform().ShowErrorBox(Title(), text);
    } catch (...) {
      // No box could be shown; the text must not be lost altogether.
      std::fprintf(stderr, "%s\n", text.c_str());
    }
  } catch (...) {
  }
}

bool TApplication::NativeEndSession() noexcept {
  bool mayEnd = false;
  Guarded(this, [&] {
    if (mainForm_ != nullptr && !mainForm_->CloseQuery()) return;
    mayEnd = true;
    Terminate();
  });
  return mayEnd;
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == TOperation::Remove && component == mainForm_) mainForm_ = nullptr;
}

void TApplication::FormCreated(TForm* form) {
  if (mainForm_ == nullptr) mainForm_ = form;
}

void ShowActionError(TObject* sender) noexcept {
  if (Application != nullptr) Application->HandleException(sender);
}

}  // namespace vcl
