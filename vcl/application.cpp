#include <cstdio>

#include "vcl/display_rules.h"
#include "vcl/forms.h"
#include "vcl/guarded.h"
#include "vcl/platform_access.h"
#include "vcl/system.h"

namespace vcl {

namespace {
bool IsAbort(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const EAbort&) {
    return true;
  } catch (...) {
  }
  return false;
}
}  // namespace

// Never destroyed: Halt takes the windows down, and the process ends
// without the object's own destructor running after the platform is gone.
TApplication* Application = new TApplication();

TApplication::TApplication(TComponent* Owner) : TComponent(Owner) {}

TApplication::~TApplication() { DestroyComponents(); }

void TApplication::Initialize() {
  if (initialized_) return;
  // The title is fixed now: what happens to the program file later (a
  // rename, a delete) changes no caption.
  ThePlatform().Start(*this, driver::ApplicationIdentity{Title(), icon_});
  initialized_ = true;
}

void TApplication::Run() {
  Initialize();
  if (mainForm_ == nullptr) return;
  mainForm_->ShowWithState(ThePlatform().StartupShowState());
  // Closing the window while it was being shown ends the run at once.
  if (terminated_) return;
  ThePlatform().RunLoop();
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

void TApplication::ShowException(std::exception_ptr error) noexcept {
  // On the way out nothing is shown: the user asked to end, not to read.
  if (terminated_ || IsAbort(error)) return;
  try {
    const std::string text = WithFullStop(ExceptionMessage(error));
    try {
      if (TForm::ShowErrorBox(Title(), text) == driver::ModalEnd::ApplicationEnding) terminated_ = true;
    } catch (...) {
      // No box could be shown; the text must not be lost altogether.
      std::fprintf(stderr, "%s\n", text.c_str());
    }
  } catch (...) {
  }
}

bool TApplication::NativeQueryEndSession() noexcept {
  bool mayEnd = false;
  Guarded([&] { mayEnd = mainForm_ == nullptr || mainForm_->CloseQuery(); });
  return mayEnd;
}

void TApplication::NativeEndSession() noexcept {
  // Whatever runs below this call (an open dialog, a handler) never resumes.
  terminated_ = true;
  Halt(0);
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == TOperation::Remove && component == mainForm_) mainForm_ = nullptr;
}

void TApplication::FormCreated(TForm* form) {
  if (mainForm_ == nullptr) mainForm_ = form;
}

}  // namespace vcl
