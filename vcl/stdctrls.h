#pragma once
// The three kinds of control the program's window is made of.
#include <string>

#include "vcl/controls.h"
#include "vcl/forms.h"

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

  // True: the caption wraps at word boundaries within the label's width
  // (auto-sizing then sets only its height); false: one line.
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);

  bool SizedByText() const override { return autoSize_ && !wordWrap_; }
  driver::Rect DesignBounds() const override { return designBounds_.value_or(StoredBounds()); }
  void AnnounceMeasuring() const override;
  const TWinControl* NamedControl() const override { return focusControl_; }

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
  bool wordWrap_ = false;
  std::optional<driver::Rect> designBounds_;  // as stored, until the text first sized the label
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

  // How many characters the user can type or paste; 0: any number.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int value);

 protected:
  std::optional<driver::ControlKind> PeerKind() const override { return driver::ControlKind::Edit; }
  void InitializePeer(driver::ControlPeer& peer) override;
  // Tab into a box selects its whole text; a mouse click into it does not.
  void FocusedByKeyboard() override { SelectAll(); }
  void BeforePeerDestroyed() override;

 private:
  int maxLength_ = 0;
};

// A push button.
class TButton : public TWinControl {
 public:
  static constexpr std::string_view kClassName = "TButton";
  explicit TButton(TComponent* Owner);
  std::string_view ClassName() const override { return kClassName; }

  const std::string& Caption() const { return TextValue(); }
  void SetCaption(const std::string& caption);

  // The default button answers Enter wherever the focus is on its window,
  // the cancel button Escape; neither is either unless set.
  bool Default() const { return default_; }
  void SetDefault(bool value);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }
  // A press gives the button's window this result (mrNone: none), which
  // ends the window's modal showing.
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult value) { modalResult_ = value; }

  TNotifyEvent OnClick;
  // Runs OnClick as a press of the button would, after giving the window
  // the button's ModalResult. What the handler throws reaches the caller;
  // presses from the native side are guarded.
  virtual void Click();

  bool ArrowsMoveFocus() const override { return true; }
  bool AnswersKey(driver::Key key, bool focused) const override;
  void KeyAnswer() override { Click(); }

 protected:
  std::optional<driver::ControlKind> PeerKind() const override { return driver::ControlKind::Button; }
  void InitializePeer(driver::ControlPeer& peer) override;
  void NativeClick() noexcept override;

 private:
  // The window the button stands on.
  TForm* OwningForm() const;
  bool default_ = false;
  bool cancel_ = false;
  TModalResult modalResult_ = 0;
};

}  // namespace vcl
