#include "vcl/controls.h"

#include <algorithm>

#include "vcl/forms.h"

namespace vcl {

// ---- TControl --------------------------------------------------------------

TControl::TControl(TComponent* Owner) : TComponent(Owner) {}

TControl::~TControl() {
  DestroyPeer();
  if (parent_ != nullptr) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_ != nullptr) {
    DestroyPeer();
    parent_->RemoveControl(this);
  }
  parent_ = parent;
  if (parent_ == nullptr) return;
  parent_->InsertControl(this);
  if (parentFont_) font_ = parent_->Font();
  if (parentColor_) color_ = parent_->Color();
  // Controls stand directly on a window; one that is already on screen
  // gets the new control's native peer at once.
  if (auto* form = dynamic_cast<TForm*>(parent_); form != nullptr && form->WindowHandle() != nullptr)
    CreatePeer(*form->WindowHandle());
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

TForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c->parent_ != nullptr) c = c->parent_;
  return dynamic_cast<TForm*>(const_cast<TControl*>(c));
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
}

void TControl::BoundsChanged() {
  if (peer_ != nullptr) peer_->SetBounds(bounds_);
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

void TControl::ParentFontChanged() {
  if (!parentFont_ || parent_ == nullptr) return;
  font_ = parent_->Font();
  FontChanged();
}

void TControl::ParentColorChanged() {
  if (!parentColor_ || parent_ == nullptr) return;
  color_ = parent_->Color();
  ColorChanged();
}

void TControl::NativeClick() noexcept {}

void TControl::NativeFocusIn() noexcept {
  auto* self = dynamic_cast<TWinControl*>(this);
  TForm* form = ParentForm();
  if (self != nullptr && form != nullptr) form->FocusChangedTo(self);
}

// ---- TWinControl -----------------------------------------------------------

TWinControl::TWinControl(TComponent* Owner) : TControl(Owner) {}

TWinControl::~TWinControl() {
  // Controls owned elsewhere that still stand here lose their place.
  for (TControl* c : controls_) {
    c->DestroyPeer();
    c->parent_ = nullptr;
  }
  controls_.clear();
}

void TWinControl::SetTabOrder(int value) { tabOrder_ = value; }

void TWinControl::SetTabStop(bool value) { tabStop_ = value; }

bool TWinControl::CanFocus() const { return ParentForm() != nullptr; }

void TWinControl::FocusFor(driver::FocusReason reason) {
  if (TForm* form = ParentForm(); form != nullptr) form->FocusChangedTo(this);
  if (Peer() != nullptr) Peer()->GiveFocus(reason);
}

bool TWinControl::Focused() const { return Peer() != nullptr && Peer()->Focused(); }

void TWinControl::SetAccessibleName(const std::string& name) {
  accessibleName_ = name;
  if (Peer() != nullptr) Peer()->SetAccessibleName(name);
}

void TWinControl::SetLabelledBy(TControl* label) {
  labelledBy_ = label;
  if (Peer() != nullptr) Peer()->SetLabelledBy(label != nullptr ? label->Peer() : nullptr);
}

void TWinControl::UnlinkLabelPeer() {
  if (Peer() != nullptr) Peer()->SetLabelledBy(nullptr);
}

void TWinControl::InitializePeer(driver::ControlPeer& peer) {
  TControl::InitializePeer(peer);
  if (!accessibleName_.empty()) peer.SetAccessibleName(accessibleName_);
  if (labelledBy_ != nullptr && labelledBy_->Peer() != nullptr) peer.SetLabelledBy(labelledBy_->Peer());
}

void TWinControl::FontChanged() {
  TControl::FontChanged();
  for (TControl* c : controls_) c->ParentFontChanged();
}

void TWinControl::ColorChanged() {
  TControl::ColorChanged();
  for (TControl* c : controls_) c->ParentColorChanged();
}

void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
  if (auto* win = dynamic_cast<TWinControl*>(control); win != nullptr && win->tabOrder_ < 0) {
    int siblings = 0;
    for (TControl* c : controls_)
      if (c != control && dynamic_cast<TWinControl*>(c) != nullptr) ++siblings;
    win->tabOrder_ = siblings;
  }
}

void TWinControl::RemoveControl(TControl* control) {
  auto it = std::find(controls_.begin(), controls_.end(), control);
  if (it == controls_.end()) return;
  controls_.erase(it);
  if (TForm* form = ParentForm(); form != nullptr && form->ActiveControl() == control) form->FocusChangedTo(nullptr);
}

}  // namespace vcl
