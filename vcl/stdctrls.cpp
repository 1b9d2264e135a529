#include "vcl/stdctrls.h"

#include "vcl/guarded.h"

namespace vcl {

// ---- TLabel ----------------------------------------------------------------

TLabel::TLabel(TComponent* Owner) : TControl(Owner) {
  // A label is drawn on its window's background.
  SetParentColor(true);
}

void TLabel::SetCaption(const std::string& caption) { SetTextValue(caption); }

void TLabel::SetFocusControl(TWinControl* control) {
  if (control == focusControl_) return;
  if (focusControl_ != nullptr && focusControl_->AccessibleName() == Caption()) focusControl_->SetAccessibleName("");
  focusControl_ = control;
  if (focusControl_ != nullptr) focusControl_->SetAccessibleName(Caption());
}

void TLabel::TextChanged() {
  TControl::TextChanged();
  if (focusControl_ != nullptr) focusControl_->SetAccessibleName(Caption());
}

void TLabel::Notification(TComponent* component, TOperation operation) {
  TControl::Notification(component, operation);
  if (operation == TOperation::Remove && component == focusControl_) focusControl_ = nullptr;
}

// ---- TEdit -----------------------------------------------------------------

TEdit::TEdit(TComponent* Owner) : TWinControl(Owner) {
  SetColor(clWindow);
}

std::string TEdit::Text() const { return Peer() != nullptr ? Peer()->Text() : TextValue(); }

void TEdit::SetText(const std::string& text) { SetTextValue(text); }

void TEdit::SelectAll() {
  if (Peer() != nullptr) Peer()->SelectAll();
}

void TEdit::BeforePeerDestroyed() { StoreTextValue(Peer()->Text()); }

// ---- TButton ---------------------------------------------------------------

TButton::TButton(TComponent* Owner) : TWinControl(Owner) {}

void TButton::SetCaption(const std::string& caption) { SetTextValue(caption); }

void TButton::Click() {
  // A copy: the handler may replace OnClick while it runs.
  const TNotifyEvent handler = OnClick;
  if (handler) handler(this);
}

void TButton::NativeClick() noexcept {
  Guarded(this, [this] { Click(); });
}

}  // namespace vcl
