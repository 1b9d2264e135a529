#pragma once
// Windows and the application object that owns them, runs the message loop
// and shows the errors that leave the program's handlers.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "vcl/controls.h"
#include "vcl/layout.h"

namespace vcl {

// A top-level window. Its Left/Top/Width/Height are the outer frame on the
// screen, title bar included; its controls' positions are relative to its
// client area.
class TForm : public TWinControl, protected driver::WindowEvents, private WindowSite {
 public:
  static constexpr std::string_view kClassName = "TForm";
  explicit TForm(TComponent* Owner);
  ~TForm() override;
  std::string_view ClassName() const override { return kClassName; }

  // The title bar's text.
  const std::string& Caption() const { return TextValue(); }
  void SetCaption(const std::string& caption);

  // Where the window is now: the native window's frame once it exists.
  int Left() const override;
  int Top() const override;
  int Width() const override;
  int Height() const override;

  // The control that has the focus, as the native side last reported it;
  // before the window is first activated, the one that will get it.
  TWinControl* ActiveControl() const { return activeControl_; }
  void SetActiveControl(TWinControl* control);

  // The controls that Tab visits, in that order: every control on the window
  // that can take the focus and is a tab stop, by TabOrder.
  std::vector<TWinControl*> TabOrderList() const;
  // The control after (forward) or before `current` in tab order, wrapping
  // around; the first (or last) one when `current` is not in the list.
  TWinControl* FindNextControl(TWinControl* current, bool forward) const;
  // Moves the focus from the active control as Tab / Shift+Tab do.
  void SelectNext(bool forward);

  // Shows the window in its normal state; makes the native window first if needed.
  void Show();
  void ShowWithState(driver::ShowState state);
  bool Visible() const;
  // Asks OnCloseQuery, then closes: the main window ends the application's loop.
  void Close();
  bool CloseQuery();

  // Makes the native window and every control's native peer now.
  void HandleNeeded() override;
  driver::WindowPeer* WindowHandle() const { return window_.get(); }

  // Consulted before the window closes; set CanClose to false to keep it open.
  std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;

  bool CanFocus() const override { return false; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void BoundsChanged() override;
  void TextChanged() override;
  void FontChanged() override;
  void ColorChanged() override;

  WindowSite* Site() const override;

  bool NativeKeyDown(const driver::KeyPress& key) noexcept override;
  bool NativeCloseQuery() noexcept override;
  void NativeClose() noexcept override;
  void NativeActivate() noexcept override;

 private:
  // What the window's controls ask of it.
  driver::WindowPeer* SiteWindow() const override { return window_.get(); }
  void FocusArrived(TWinControl& control) override;
  void FocusRequested(TWinControl& control) override;
  void ControlLeaving(TControl& control) override;

  void DoClose();

  std::unique_ptr<driver::WindowPeer> window_;
  TWinControl* activeControl_ = nullptr;
  bool activated_ = false;
};

class TApplication : public TComponent, protected driver::PlatformEvents {
 public:
  static constexpr std::string_view kClassName = "TApplication";
  // Touches no platform: the application object exists before anything native.
  explicit TApplication(TComponent* Owner = nullptr);
  ~TApplication() override;
  std::string_view ClassName() const override { return kClassName; }

  // Brings up the native platform.
  void Initialize();
  bool Initialized() const { return initialized_; }

  // Creates a window of class T owned by the application from T's stored
  // layout (T::StoredLayout(), bound through T::Published()) and sets
  // `reference` to it; the first window created is the main window. A
  // layout error is raised as ELayoutError and leaves `reference` alone.
  template <class T>
  void CreateForm(T*& reference);

  // Shows the main window as the program was asked to start it, then runs
  // the message loop until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // The program file's name as the title rule makes it, unless set.
  const std::string& Title() const;
  void SetTitle(const std::string& title) {
    title_ = title;
    titleKnown_ = true;
  }
  // The resource that every window shows as its icon; the platform is told
  // at the start.
  const std::string& Icon() const { return icon_; }

  TForm* MainForm() const { return mainForm_; }

  // The error display: shows an error in the platform's error box, its
  // message by the full-stop rule, captioned with the title. Shows nothing
  // for EAbort, nor once the application is ending. Never throws.
  void ShowException(std::exception_ptr error) noexcept;

 protected:
  bool NativeQueryEndSession() noexcept override;
  [[noreturn]] void NativeEndSession() noexcept override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void FormCreated(TForm* form);

  bool initialized_ = false;
  bool terminated_ = false;
  mutable std::string title_;
  mutable bool titleKnown_ = false;
  std::string icon_ = "MAINICON";
  TForm* mainForm_ = nullptr;
};

// The one application object, made before the program's own code runs.
extern TApplication* Application;

template <class T>
void TApplication::CreateForm(T*& reference) {
  static_assert(std::is_base_of_v<TForm, T>, "CreateForm makes windows");
  T* form = new T(this);
  try {
    ReadStoredLayout(*form, T::StoredLayout(), T::Published());
  } catch (...) {
    delete form;
    throw;
  }
  reference = form;
  FormCreated(form);
}

}  // namespace vcl
