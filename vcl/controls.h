#pragma once
// Controls: everything with a position, a size, a font and a colour on a
// window. A control keeps all of its properties itself, so a window can be
// built and inspected without any native window behind it; its native peer
// is made when its window is first shown (or a native handle is needed),
// gets every stored property then, and every later change directly.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/classes.h"
#include "vcl/driver/platform.h"
#include "vcl/graphics.h"

namespace vcl {

class TWinControl;
class TForm;

class TControl : public TComponent, protected driver::ControlEvents {
 public:
  static constexpr std::string_view kClassName = "TControl";
  explicit TControl(TComponent* Owner);
  ~TControl() override;

  std::string_view ClassName() const override { return kClassName; }

  TWinControl* Parent() const { return parent_; }
  // Puts the control on a window (or takes it off with null). A control
  // with ParentFont / ParentColor takes the parent's font / colour.
  void SetParent(TWinControl* parent);

  virtual int Left() const { return bounds_.Left; }
  virtual int Top() const { return bounds_.Top; }
  virtual int Width() const { return bounds_.Width; }
  virtual int Height() const { return bounds_.Height; }
  void SetLeft(int value);
  void SetTop(int value);
  void SetWidth(int value);
  void SetHeight(int value);
  void SetBounds(int left, int top, int width, int height);
  driver::Rect BoundsRect() const { return {Left(), Top(), Width(), Height()}; }

  // The font the control draws with. Setting it clears ParentFont.
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  // True: the control follows its parent's font, now and on every change.
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value);

  // The background. Setting it clears ParentColor.
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool value);

  // The window the control stands on (itself for a window), or null.
  TForm* ParentForm() const;

  bool HandleAllocated() const { return peer_ != nullptr; }

 protected:
  // The caption of a label, button or window, the text of an edit box.
  const std::string& TextValue() const { return text_; }
  void SetTextValue(const std::string& text);
  // Keeps the stored text in step with what the native control shows.
  void StoreTextValue(const std::string& text) { text_ = text; }

  // Which native control stands for this one; nothing for a window, which
  // has a native window of its own instead.
  virtual std::optional<driver::ControlKind> PeerKind() const { return std::nullopt; }
  driver::ControlPeer* Peer() const { return peer_.get(); }

  // Makes the native control on the window's native window and pushes
  // every stored property to it. Called by the window when it gets its own.
  virtual void CreatePeer(driver::WindowPeer& window);
  // Pushes the stored properties; subclasses add theirs.
  virtual void InitializePeer(driver::ControlPeer& peer);
  void DestroyPeer();
  // The native control is about to go: keep what it holds that the control reports.
  virtual void BeforePeerDestroyed() {}

  // A property changed: pass it on to the native side if there is one.
  virtual void BoundsChanged();
  virtual void TextChanged();
  virtual void FontChanged();
  virtual void ColorChanged();

  // Called when the parent's font or colour changes.
  void ParentFontChanged();
  void ParentColorChanged();

  // Up-calls of the native control.
  void NativeClick() noexcept override;
  void NativeFocusIn() noexcept override;

  friend class TWinControl;
  friend class TForm;

 private:
  TWinControl* parent_ = nullptr;
  driver::Rect bounds_;
  std::string text_;
  TFont font_;
  bool parentFont_ = true;
  TColor color_ = clBtnFace;
  bool parentColor_ = false;
  std::unique_ptr<driver::ControlPeer> peer_;
};

// A control that can take the keyboard focus and hold other controls.
class TWinControl : public TControl {
 public:
  static constexpr std::string_view kClassName = "TWinControl";
  explicit TWinControl(TComponent* Owner);
  ~TWinControl() override;

  std::string_view ClassName() const override { return kClassName; }

  // Position in the parent's tab order; ties go by creation.
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int value);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool value);

  // Whether the control can take the focus now: it stands on a window.
  virtual bool CanFocus() const;
  // Gives the control the focus (or, before its window is shown, makes it
  // the control that will get the focus).
  void SetFocus() { FocusFor(driver::FocusReason::Other); }
  // Whether the control has the native focus now.
  virtual bool Focused() const;

  // The name a screen reader announces for the control (a label's caption
  // when the label is its FocusControl).
  const std::string& AccessibleName() const { return accessibleName_; }
  void SetAccessibleName(const std::string& name);
  // The label that names the control (labelled-by for a screen reader).
  TControl* LabelledBy() const { return labelledBy_; }
  void SetLabelledBy(TControl* label);
  // The label's native peer is going; the control's keeps no link to it.
  void UnlinkLabelPeer();

  // The controls standing on this one, in the order they were put there.
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }

 protected:
  // The focus came by Tab, an arrow key or the window's first activation.
  virtual void FocusedByKeyboard() {}
  // SetFocus, saying why the focus moves: the platform shows its focus cues
  // only for the keyboard.
  virtual void FocusFor(driver::FocusReason reason);
  void InitializePeer(driver::ControlPeer& peer) override;
  void FontChanged() override;
  void ColorChanged() override;

 private:
  friend class TControl;
  friend class TForm;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);

  std::vector<TControl*> controls_;
  int tabOrder_ = -1;  // -1: not yet placed; the parent gives the next free place
  bool tabStop_ = true;
  std::string accessibleName_;
  TControl* labelledBy_ = nullptr;
};

}  // namespace vcl
