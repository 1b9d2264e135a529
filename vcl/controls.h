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

class TControl;
class TWinControl;

// The window that controls stand on, as they see it: where their native
// peers are made, and the window's record of which control has the focus.
// TForm implements it; a control reaches it through its parents (Site()).
class WindowSite {
 public:
  // The native window the controls' peers go on; null until it exists.
  virtual driver::WindowPeer* SiteWindow() const = 0;
  // The native focus arrived at `control` (ControlEvents::NativeFocusIn).
  virtual void FocusArrived(TWinControl& control) = 0;
  // `control` asked for the focus. Before the window has been activated
  // (or while it is hidden) the native side cannot report it yet; the
  // window then remembers it as the control that will get the focus.
  virtual void FocusRequested(TWinControl& control) = 0;
  // `control` leaves the window: no record of it may stay.
  virtual void ControlLeaving(TControl& control) = 0;
  // A control's native peer was made, moved, resized or taken away: the
  // extent of what the window holds may have changed.
  virtual void ControlPlaced() = 0;

 protected:
  ~WindowSite() = default;
};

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

  // Whether the control's size follows its text (an auto-sized label), and
  // the bounds it was designed with before its text sized it.
  virtual bool SizedByText() const { return false; }
  virtual driver::Rect DesignBounds() const { return bounds_; }
  // Tells the platform which text the control will measure once its peer
  // is made, so that the measuring can begin while the window is made.
  virtual void AnnounceMeasuring() const {}
  // The control this one names for a screen reader (a label's
  // FocusControl), or null.
  virtual const TWinControl* NamedControl() const { return nullptr; }

  bool HandleAllocated() const { return peer_ != nullptr; }
  // Makes the native peer now if the window the control stands on has its
  // native window (a window makes its own and its controls').
  virtual void HandleNeeded();

 protected:
  // The caption of a label, button or window, the text of an edit box.
  const std::string& TextValue() const { return text_; }
  void SetTextValue(const std::string& text);
  // Keeps the stored text in step with what the native control shows.
  void StoreTextValue(const std::string& text) { text_ = text; }

  // The window the control stands on (itself for a window), or null.
  virtual WindowSite* Site() const;

  // The bounds as stored, whatever the native side says now.
  const driver::Rect& StoredBounds() const { return bounds_; }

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

  // For a control that holds others, about one of them: its native peer,
  // and that the holder's font or colour changed (the control follows it
  // with ParentFont / ParentColor).
  static driver::ControlPeer* PeerOf(const TControl& control) { return control.peer_.get(); }
  static WindowSite* SiteOf(const TControl& control) { return control.Site(); }
  static void ParentFontChanged(TControl& control);
  static void ParentColorChanged(TControl& control);

  // A control that holds others keeps their list: `control` now stands on
  // this one, or no longer does.
  virtual void ControlInserted(TControl& /*control*/) {}
  virtual void ControlRemoved(TControl& /*control*/) {}
  // The control was put on another parent (or taken off); `previous` is
  // the one it stood on before.
  virtual void ParentChanged(TWinControl* /*previous*/) {}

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
  // the control that will get the focus), saying why: the platform shows
  // its focus cues only when the keyboard moved it, and an edit box the
  // keyboard reaches selects its whole text.
  void SetFocus(driver::FocusReason reason = driver::FocusReason::Other);
  // The window's first focus: an edit box selects its whole text as for the
  // keyboard, but no key has been used yet, so the platform shows no cues.
  void SetFirstFocus();
  // Whether the control has the native focus now.
  virtual bool Focused() const;

  // The name a screen reader announces for the control (a label's caption
  // when the label is its FocusControl).
  const std::string& AccessibleName() const { return accessibleName_; }
  void SetAccessibleName(const std::string& name);
  // The label that names the control (labelled-by for a screen reader).
  void SetLabelledBy(TControl* label);
  // The label's native peer is going; the control's keeps no link to it.
  void UnlinkLabelPeer();

  // The controls standing on this one, in the order they were put there.
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }
  // Those of them that can hold the focus, in the same order.
  const std::vector<TWinControl*>& WinControls() const { return winControls_; }

  // How the control takes part in its window's keys. Whether the arrow keys
  // move the focus on from it as Tab does (a button's; an edit box's arrows
  // move its caret).
  virtual bool ArrowsMoveFocus() const { return false; }
  // Whether the control answers `key`, as the focused control or as the
  // window's default or cancel button wherever the focus is; what it then
  // does is KeyAnswer (a button is pressed).
  virtual bool AnswersKey(driver::Key /*key*/, bool /*focused*/) const { return false; }
  virtual void KeyAnswer() {}

 protected:
  // The focus came by Tab, an arrow key or as the window's first focus.
  virtual void FocusedByKeyboard() {}
  void InitializePeer(driver::ControlPeer& peer) override;
  void FontChanged() override;
  void ColorChanged() override;
  void ControlInserted(TControl& control) override;
  void ControlRemoved(TControl& control) override;
  void ParentChanged(TWinControl* previous) override;
  // The native focus arrived here: the window hears of it.
  void NativeFocusIn() noexcept override;

 private:
  std::vector<TControl*> controls_;
  // The ones among them that can take the focus, in the same order.
  std::vector<TWinControl*> winControls_;
  int tabOrder_ = -1;  // -1: not yet placed; the parent gives the next free place
  bool tabStop_ = true;
  std::string accessibleName_;
  TControl* labelledBy_ = nullptr;

  // What the native side knows the label by; 0 while it has no peer.
  int LabelPeerId() const;
};

}  // namespace vcl
