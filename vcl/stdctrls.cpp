#include "vcl/stdctrls.h"

#include "vcl/guarded.h"
#include "vcl/platform_access.h"

namespace vcl {

// ---- TLabel ----------------------------------------------------------------

TLabel::TLabel(TComponent* Owner) : TControl(Owner) {
  // A label is drawn on its window's background.
  SetParentColor(true);
}

void TLabel::SetCaption(const std::string& caption) { SetTextValue(caption); }

void TLabel::SetFocusControl(TWinControl* control) {
  if (control == focusControl_) return;
  if (focusControl_ != nullptr) {
    // The name is removed only while it still equals the caption; one given by other code since
    // then stays.
    if (focusControl_->AccessibleName() == Caption()) focusControl_->SetAccessibleName("");
    focusControl_->SetLabelledBy(nullptr);
  }
  focusControl_ = control;
  if (focusControl_ != nullptr) {
    focusControl_->SetAccessibleName(Caption());
    focusControl_->SetLabelledBy(this);
  }
}

TLabel::~TLabel() {
  if (focusControl_ != nullptr) focusControl_->SetLabelledBy(nullptr);
}

void TLabel::SetAutoSize(bool value) {
  autoSize_ = value;
  AdjustSize();
}

void TLabel::SetWordWrap(bool value) {
  wordWrap_ = value;
  if (Peer() != nullptr) Peer()->SetWordWrap(value);
  AdjustSize();
}

void TLabel::AdjustSize() {
  if (!autoSize_ || Peer() == nullptr) return;
  if (wordWrap_) {
    const int height = ThePlatform().MeasureWrappedText(Font(), Caption(), Width()).Height;
    if (height != Height()) SetBounds(Left(), Top(), Width(), height);
    return;
  }
  const driver::Size extent = ThePlatform().MeasureText(Font(), Caption());
  // Saved before the first sizing to the text and never replaced: a label laid out 200 wide and
  // shrunk to 63 still reports 200 through DesignBounds.
  if (!designBounds_) designBounds_ = StoredBounds();
  if (extent.Width != Width() || extent.Height != Height()) SetBounds(Left(), Top(), extent.Width, extent.Height);
}

void TLabel::AnnounceMeasuring() const {
  if (SizedByText()) ThePlatform().MeasureTextSoon(Font(), Caption());
}

void TLabel::InitializePeer(driver::ControlPeer& peer) {
  // Sized to its text first, so that its native control is made at its
  // final size rather than made and then resized.
  peer.SetWordWrap(wordWrap_);
  AdjustSize();
  TControl::InitializePeer(peer);
  // The control may have its native peer first: link it to this one now.
  if (focusControl_ != nullptr) focusControl_->SetLabelledBy(this);
}

// Only the native link goes; focusControl_ stays, so that InitializePeer can link a later peer
// again.
void TLabel::BeforePeerDestroyed() {
  if (focusControl_ != nullptr) focusControl_->UnlinkLabelPeer();
}

void TLabel::TextChanged() {
  TControl::TextChanged();
  AdjustSize();
  if (focusControl_ != nullptr) focusControl_->SetAccessibleName(Caption());
}

void TLabel::FontChanged() {
  TControl::FontChanged();
  AdjustSize();
}

void TLabel::Notification(TComponent* component, TOperation operation) {
  TControl::Notification(component, operation);
  // The other methods check the pointer for null only, so it must not outlive the control.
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

void TEdit::SetMaxLength(int value) {
  maxLength_ = value < 0 ? 0 : value;
  if (Peer() != nullptr) Peer()->SetMaxLength(maxLength_);
}

void TEdit::InitializePeer(driver::ControlPeer& peer) {
  // The limit first: the stored text is the program's and is shown whole.
  peer.SetMaxLength(maxLength_);
  TWinControl::InitializePeer(peer);
}

// The user's typing is in the native box alone, so it is stored while the peer still exists;
// Text() answers from it afterwards.
void TEdit::BeforePeerDestroyed() { StoreTextValue(Peer()->Text()); }

// ---- TButton ---------------------------------------------------------------

TButton::TButton(TComponent* Owner) : TWinControl(Owner) {}

void TButton::SetCaption(const std::string& caption) { SetTextValue(caption); }

void TButton::SetDefault(bool value) {
  default_ = value;
  if (Peer() != nullptr) Peer()->SetDefault(value);
}

// Enter is answered by a focused or default button. For Escape the cancel button answers only when
// asked with focused false.
bool TButton::AnswersKey(driver::Key key, bool focused) const {
  if (key == driver::Key::Enter) return focused || default_;
  return key == driver::Key::Escape && !focused && cancel_;
}

void TButton::InitializePeer(driver::ControlPeer& peer) {
  TWinControl::InitializePeer(peer);
  peer.SetDefault(default_);
}

void TButton::Click() {
  if (modalResult_ != mrNone) {
    if (TForm* form = OwningForm(); form != nullptr) form->SetModalResult(modalResult_);
  }
  // A copy: the handler may replace OnClick while it runs.
  const TNotifyEvent handler = OnClick;
  if (handler) handler(this);
}

void TButton::NativeClick() noexcept {
  // A press under a modal window (a screen reader's action, a message from
  // another program) reaches no handler: the program's actions never overlap.
  if (const TForm* form = OwningForm(); form != nullptr && form->UnderModal()) return;
  Guarded([this] { Click(); });
}

TForm* TButton::OwningForm() const {
  for (TWinControl* holder = Parent(); holder != nullptr; holder = holder->Parent())
    if (auto* form = dynamic_cast<TForm*>(holder); form != nullptr) return form;
  return nullptr;
}

}  // namespace vcl
