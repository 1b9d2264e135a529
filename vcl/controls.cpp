#include "vcl/controls.h"

#include <algorithm>

namespace vcl {

// ---- TControl --------------------------------------------------------------

TControl::TControl(TComponent* Owner) : TComponent(Owner) {}

TControl::~TControl() {
  DestroyPeer();
  if (parent_ != nullptr) {
    TControl& holder = *parent_;
    holder.ControlRemoved(*this);
  }
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  TWinControl* const previous = parent_;
  if (previous != nullptr) {
    DestroyPeer();
    TControl& holder = *previous;
    holder.ControlRemoved(*this);
  }
  parent_ = parent;
  if (parent_ != nullptr) {
    TControl& holder = *parent_;
    holder.ControlInserted(*this);
    if (parentFont_) font_ = parent_->Font();
    if (parentColor_) color_ = parent_->Color();
  }
  ParentChanged(previous);
  // A window that is already on screen gives the new control its native
  // peer at once.
  if (parent_ != nullptr) HandleNeeded();
}

void TControl::SetLeft(int value) { SetBounds(value, Top(), Width(), Height()); }
void TControl::SetTop(int value) { SetBounds(Left(), value, Width(), Height()); }
void TControl::SetWidth(int value) { SetBounds(Left(), Top(), value, Height()); }
void TControl::SetHeight(int value) { SetBounds(Left(), Top(), Width(), value); }

void TControl::SetBounds(int left, int top, int width, int height) {
  bounds_ = {left, top, width, height};
  BoundsChanged();
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  parentFont_ = false;
  FontChanged();
}

void TControl::SetParentFont(bool value) {
  parentFont_ = value;
  if (value && parent_ != nullptr) {
    font_ = parent_->Font();
    FontChanged();
  }
}

void TControl::SetColor(TColor color) {
  color_ = color;
  parentColor_ = false;
  ColorChanged();
}

void TControl::SetParentColor(bool value) {
  parentColor_ = value;
  if (value && parent_ != nullptr) {
    color_ = parent_->Color();
    ColorChanged();
  }
}

WindowSite* TControl::Site() const { return parent_ != nullptr ? parent_->Site() : nullptr; }

void TControl::HandleNeeded() {
  const WindowSite* site = Site();
  if (site != nullptr && site->SiteWindow() != nullptr) CreatePeer(*site->SiteWindow());
}

void TControl::SetTextValue(const std::string& text) {
  text_ = text;
  TextChanged();
}

void TControl::CreatePeer(driver::WindowPeer& window) {
  if (peer_ != nullptr) return;
  const auto kind = PeerKind();
  if (!kind) return;
  peer_ = window.CreateControl(*kind, *this);
  InitializePeer(*peer_);
  if (WindowSite* site = Site(); site != nullptr) site->ControlPlaced();
}

void TControl::InitializePeer(driver::ControlPeer& peer) {
  peer.SetBounds(bounds_);
  peer.SetFont(font_);
  peer.SetColor(color_);
  peer.SetText(text_);
}

void TControl::DestroyPeer() {
  if (peer_ == nullptr) return;
  BeforePeerDestroyed();
  peer_.reset();
  if (WindowSite* site = Site(); site != nullptr) site->ControlPlaced();
}

void TControl::BoundsChanged() {
  if (peer_ == nullptr) return;
  peer_->SetBounds(bounds_);
  if (WindowSite* site = Site(); site != nullptr) site->ControlPlaced();
}

void TControl::TextChanged() {
  if (peer_ != nullptr) peer_->SetText(text_);
}

void TControl::FontChanged() {
  if (peer_ != nullptr) peer_->SetFont(font_);
}

void TControl::ColorChanged() {
  if (peer_ != nullptr) peer_->SetColor(color_);
}

void TControl::ParentFontChanged(TControl& control) {
  if (!control.parentFont_ || control.parent_ == nullptr) return;
  control.font_ = control.parent_->Font();
  control.FontChanged();
}

void TControl::ParentColorChanged(TControl& control) {
  if (!control.parentColor_ || control.parent_ == nullptr) return;
  control.color_ = control.parent_->Color();
  control.ColorChanged();
}

// ---- TWinControl -----------------------------------------------------------

TWinControl::TWinControl(TComponent* Owner) : TControl(Owner) {}

TWinControl::~TWinControl() {
  // The window forgets this control while it is still whole.
  if (WindowSite* site = Site(); site != nullptr) site->ControlLeaving(*this);
  // Controls owned elsewhere that still stand here lose their place.
  while (!controls_.empty()) controls_.back()->SetParent(nullptr);
  if (Parent() != nullptr) std::erase(Parent()->winControls_, this);
}

void TWinControl::SetTabOrder(int value) { tabOrder_ = value; }

void TWinControl::SetTabStop(bool value) { tabStop_ = value; }

bool TWinControl::CanFocus() const { return Site() != nullptr; }

// The window's record of the focus follows the native focus-in that the
// peer reports, not this request: what the window remembers is what the
// platform did.
void TWinControl::SetFocus(driver::FocusReason reason) {
  if (WindowSite* site = Site(); site != nullptr) site->FocusRequested(*this);
  if (Peer() != nullptr) Peer()->GiveFocus(reason);
  if (reason == driver::FocusReason::Keyboard) FocusedByKeyboard();
}

void TWinControl::SetFirstFocus() {
  SetFocus(driver::FocusReason::Other);
  FocusedByKeyboard();
}

void TWinControl::NativeFocusIn() noexcept {
  if (WindowSite* site = Site(); site != nullptr) site->FocusArrived(*this);
}

bool TWinControl::Focused() const { return Peer() != nullptr && Peer()->Focused(); }

void TWinControl::SetAccessibleName(const std::string& name) {
  accessibleName_ = name;
  if (Peer() != nullptr) Peer()->SetAccessibleName(name);
}

void TWinControl::SetLabelledBy(TControl* label) {
  labelledBy_ = label;
  if (Peer() != nullptr) Peer()->SetLabelledBy(LabelPeerId());
}

void TWinControl::UnlinkLabelPeer() {
  if (Peer() != nullptr) Peer()->SetLabelledBy(0);
}

int TWinControl::LabelPeerId() const {
  // An id means something only within its window: a label on another
  // window names nothing here.
  if (labelledBy_ == nullptr || SiteOf(*labelledBy_) != Site()) return 0;
  const driver::ControlPeer* label = PeerOf(*labelledBy_);
  return label != nullptr ? label->Id() : 0;
}

void TWinControl::InitializePeer(driver::ControlPeer& peer) {
  TControl::InitializePeer(peer);
  if (!accessibleName_.empty()) peer.SetAccessibleName(accessibleName_);
  if (const int label = LabelPeerId(); label != 0) peer.SetLabelledBy(label);
}

void TWinControl::FontChanged() {
  TControl::FontChanged();
  for (TControl* c : controls_) ParentFontChanged(*c);
}

void TWinControl::ColorChanged() {
  TControl::ColorChanged();
  for (TControl* c : controls_) ParentColorChanged(*c);
}

void TWinControl::ControlInserted(TControl& control) { controls_.push_back(&control); }

void TWinControl::ControlRemoved(TControl& control) {
  std::erase(controls_, &control);
  if (WindowSite* site = Site(); site != nullptr) site->ControlLeaving(control);
}

void TWinControl::ParentChanged(TWinControl* previous) {
  if (previous != nullptr) std::erase(previous->winControls_, this);
  if (Parent() == nullptr) return;
  // Not yet placed: the next free place in the new parent's tab order.
  if (tabOrder_ < 0) tabOrder_ = static_cast<int>(Parent()->winControls_.size());
  Parent()->winControls_.push_back(this);
}

}  // namespace vcl
