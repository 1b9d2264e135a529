#pragma once
// The three kinds of control the program's window is made of.
#include <string>

#include "vcl/controls.h"

namespace vcl {

// A line of text. It never takes the focus; it can name the control beside it.
class TLabel : public TControl {
 public:
  static constexpr std::string_view kClassName = "TLabel";
  explicit TLabel(TComponent* Owner);
  ~TLabel() override;
  std::string_view ClassName() const override { return kClassName; }

  const std::string& Caption() const { return TextValue(); }
  void SetCaption(const std::string& caption);

  // The control this label names: it carries the caption as its accessible
  // name, so a screen reader announces the edit box as "Minimum".
  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* control);

  // True: the label is as large as its text in its font, measured by the
  // platform once the label is on the screen, and again on every change.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);

 protected:
  std::optional<driver::ControlKind> PeerKind() const override { return driver::ControlKind::Label; }
  void InitializePeer(driver::ControlPeer& peer) override;
  void BeforePeerDestroyed() override;
  void TextChanged() override;
  void FontChanged() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void AdjustSize();

  TWinControl* focusControl_ = nullptr;
  bool autoSize_ = true;
};

// A one-line edit box.
class TEdit : public TWinControl {
 public:
  static constexpr std::string_view kClassName = "TEdit";
  explicit TEdit(TComponent* Owner);
  std::string_view ClassName() const override { return kClassName; }

  // What the box shows: the native box's text once it exists.
  std::string Text() const;
  void SetText(const std::string& text);
  // Selects the whole text (shown while the box has the focus).
  void SelectAll();

 protected:
  std::optional<driver::ControlKind> PeerKind() const override { return driver::ControlKind::Edit; }
  // Tab into a box selects its whole text; a mouse click into it does not.
  void FocusedByKeyboard() override { SelectAll(); }
  void BeforePeerDestroyed() override;
};

// A push button.
class TButton : public TWinControl {
 public:
  static constexpr std::string_view kClassName = "TButton";
  explicit TButton(TComponent* Owner);
  std::string_view ClassName() const override { return kClassName; }

  const std::string& Caption() const { return TextValue(); }
  void SetCaption(const std::string& caption);

  TNotifyEvent OnClick;
  // Runs OnClick as a press of the button would. What the handler throws
  // reaches the caller; presses from the native side are guarded.
  virtual void Click();

 protected:
  std::optional<driver::ControlKind> PeerKind() const override { return driver::ControlKind::Button; }
  void NativeClick() noexcept override;
};

}  // namespace vcl
