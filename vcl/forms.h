#pragma once
// Windows and the application object that owns them, runs the message loop
// and shows the errors that leave the program's handlers.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "vcl/controls.h"
#include "vcl/layout.h"

namespace vcl {

// The frame of a window: sizeable with every system button (the main
// window), or a dialog's, which cannot be resized and has a close box only.
enum class TFormBorderStyle { bsSizeable, bsDialog };
using enum TFormBorderStyle;

// Where a window is placed when it is first shown: at its stored bounds, or
// centred on its screen (never above the screen's top edge or left of its
// left edge).
enum class TPosition { poDesigned, poScreenCenter };
using enum TPosition;

// How a modal window was closed; mrNone while it is open.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;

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

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle style) { borderStyle_ = style; }
  TPosition Position() const { return position_; }
  void SetPosition(TPosition position) { position_ = position; }
  // The size of the client area; the outer size follows from the frame the
  // platform draws around it. Without it, the stored outer bounds hold.
  void SetClientSize(int width, int height);

  // Shows the window modally: until it has a ModalResult, the program's
  // other windows take no input, not even a close request, and the keys
  // typed on their way to them reach this window's focused control. Then
  // the window is hidden, the window that was active before is active
  // again, and the result is returned. Raises EAbort when the application
  // ends while the window is open (or is ending already).
  TModalResult ShowModal();
  TModalResult ModalResult() const { return modalResult_; }
  // A result other than mrNone ends ShowModal.
  void SetModalResult(TModalResult result);
  // Asks OnCloseQuery: may the window close?
  bool CloseQuery();
  // Whether a modal window or box of the program is open over this one.
  // Until it has gone, the window takes no input by whatever road it comes
  // (a click, a key, a screen reader's action, another program's message,
  // a close request): the core refuses it, whatever the platform passed on.
  bool UnderModal() const { return modalOver_ > 0; }

  // The error box, modal over every window of the program as ShowModal's
  // window is: `caption`, `message` and one OK button, over the window that
  // was active, which gets the activation back afterwards.
  static driver::ModalEnd ShowErrorBox(const std::string& caption, const std::string& message);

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
  void NativeFrameChanged() noexcept override;

 private:
  // What the window's controls ask of it.
  driver::WindowPeer* SiteWindow() const override { return window_.get(); }
  void FocusArrived(TWinControl& control) override;
  void FocusRequested(TWinControl& control) override;
  void ControlLeaving(TControl& control) override;
  void ControlPlaced() override;

  // How far right and down the controls with a native peer reach.
  driver::Size ContentExtent() const;

  // The window closes (allowed to): the main window ends the application's loop.
  void DoClose();
  // The outer bounds the window is placed at: the stored ones, or those
  // that its client size, its frame and its Position give.
  driver::Rect PlacedBounds() const;
  // Where the text of a label measures wider than designed (another face,
  // the hinting at another scale), the whole layout grows by the factor
  // that gives every label the room the design gives it.
  void FitLayoutToText();
  std::vector<TControl*> PeerOrder() const;
  // The control the window's first focus goes to.
  TWinControl* FirstFocusTarget() const;
  // Which window the program's keyboard was in last (null: none of ours).
  static TForm* LastActive();
  // The window a modal one opening now is shown over and gives the
  // activation back to: the one a modal window that has just gone gives it
  // back to, else the one the keyboard was in last.
  static TForm* ActiveBeforeModal();
  // The window a modal one (null: the error box) is shown over: the one
  // that was active before, else the main window, while it is shown.
  static TForm* OwnerOver(TForm* previous, const TForm* modal);
  friend class ModalScope;

  std::unique_ptr<driver::WindowPeer> window_;
  TWinControl* activeControl_ = nullptr;
  bool activated_ = false;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TPosition position_ = poDesigned;
  std::optional<driver::Size> clientSize_;
  double layoutScale_ = 1.0;      // what FitLayoutToText found
  TForm* owner_ = nullptr;        // the window this one is shown over
  TModalResult modalResult_ = mrNone;
  bool showingModal_ = false;
  bool modalEndAsked_ = false;
  int modalOver_ = 0;             // modal windows open over this one
  // The content extent the native window was told last; while controls
  // are being placed together (placing_ > 0) it is told once, afterwards.
  std::optional<driver::Size> toldExtent_;
  int placing_ = 0;
  bool tearingDown_ = false;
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

  // The program file's name as the title rule makes it.
  const std::string& Title() const;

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
  // The resource that every window shows as its icon.
  std::string icon_ = "MAINICON";
  TForm* mainForm_ = nullptr;
};

// One call from the native side into the program in progress (Guarded
// makes one). A modal window or box that ends inside one gives the
// activation back once the call that opened it has returned: a box that
// follows at once (the error after the dialog) opens over the window that
// gets it, without that window being activated in between.
class ActionInProgress {
 public:
  ActionInProgress();
  ~ActionInProgress();
  ActionInProgress(const ActionInProgress&) = delete;
  ActionInProgress& operator=(const ActionInProgress&) = delete;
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
