#include "vcl/forms.h"

#include <algorithm>

#include "vcl/guarded.h"
#include "vcl/platform_access.h"
#include "vcl/stdctrls.h"

namespace vcl {

TForm::TForm(TComponent* Owner) : TWinControl(Owner) {
  SetTabStop(false);
  SetParentFont(false);
  SetBounds(0, 0, 320, 240);
}

TForm::~TForm() {
  // The controls go while this is still a whole window, so that their
  // references here are dropped and their peers go before the window's.
  DestroyComponents();
  while (ControlCount() > 0) Controls(ControlCount() - 1)->SetParent(nullptr);
  window_.reset();
}

void TForm::SetCaption(const std::string& caption) { SetTextValue(caption); }

int TForm::Left() const { return window_ != nullptr ? window_->Bounds().Left : TWinControl::Left(); }
int TForm::Top() const { return window_ != nullptr ? window_->Bounds().Top : TWinControl::Top(); }
int TForm::Width() const { return window_ != nullptr ? window_->Bounds().Width : TWinControl::Width(); }
int TForm::Height() const { return window_ != nullptr ? window_->Bounds().Height : TWinControl::Height(); }

void TForm::SetActiveControl(TWinControl* control) {
  if (control != nullptr && Visible()) {
    control->SetFocus();
  } else {
    activeControl_ = control;  // the control that will get the focus
  }
}

WindowSite* TForm::Site() const { return const_cast<TForm*>(this); }

void TForm::FocusArrived(TWinControl& control) { activeControl_ = &control; }

void TForm::FocusRequested(TWinControl& control) {
  if (!activated_ || !Visible()) activeControl_ = &control;
}

void TForm::ControlLeaving(TControl& control) {
  if (activeControl_ != nullptr && activeControl_ == &control) activeControl_ = nullptr;
}

std::vector<TWinControl*> TForm::TabOrderList() const {
  std::vector<TWinControl*> list;
  for (TWinControl* c : WinControls())
    if (c->TabStop() && c->CanFocus()) list.push_back(c);
  std::stable_sort(list.begin(), list.end(),
                   [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
  return list;
}

TWinControl* TForm::FindNextControl(TWinControl* current, bool forward) const {
  const auto list = TabOrderList();
  if (list.empty()) return nullptr;
  const auto it = std::find(list.begin(), list.end(), current);
  if (it == list.end()) return forward ? list.front() : list.back();
  const auto n = static_cast<std::ptrdiff_t>(list.size());
  const auto i = it - list.begin();
  return list[static_cast<std::size_t>(((forward ? i + 1 : i - 1) + n) % n)];
}

void TForm::SelectNext(bool forward) {
  if (TWinControl* next = FindNextControl(activeControl_, forward); next != nullptr)
    next->SetFocus(driver::FocusReason::Keyboard);
}

void TForm::Show() { ShowWithState(driver::ShowState::Normal); }

void TForm::ShowWithState(driver::ShowState state) {
  HandleNeeded();
  window_->Show(state);
}

bool TForm::Visible() const { return window_ != nullptr && window_->Visible(); }

bool TForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::Close() {
  if (CloseQuery()) DoClose();
}

void TForm::DoClose() {
  if (Application != nullptr && Application->MainForm() == this) Application->Terminate();
}

void TForm::HandleNeeded() {
  if (window_ != nullptr) return;
  window_ = ThePlatform().MakeWindow(*this);
  window_->SetBounds(StoredBounds());
  window_->SetCaption(Caption());
  window_->SetColor(Color());
  window_->SetFont(Font());
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->HandleNeeded();
}

void TForm::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == TOperation::Remove && component == activeControl_) activeControl_ = nullptr;
}

// The stored bounds stay the design values; the native frame is the truth
// once it exists (the user may have moved or resized it).
void TForm::BoundsChanged() {
  if (window_ != nullptr) window_->SetBounds(StoredBounds());
}

void TForm::TextChanged() {
  if (window_ != nullptr) window_->SetCaption(Caption());
}

void TForm::FontChanged() {
  if (window_ != nullptr) window_->SetFont(Font());
  TWinControl::FontChanged();
}

void TForm::ColorChanged() {
  if (window_ != nullptr) window_->SetColor(Color());
  TWinControl::ColorChanged();
}

namespace {
bool MovesForward(driver::Key key) { return key == driver::Key::Right || key == driver::Key::Down; }
bool MovesBackward(driver::Key key) { return key == driver::Key::Left || key == driver::Key::Up; }
}  // namespace

bool TForm::NativeKeyDown(const driver::KeyPress& key) noexcept {
  if (key.ctrl || key.alt) return false;
  bool consumed = false;
  Guarded([&] {
    auto* button = dynamic_cast<TButton*>(activeControl_);
    if (key.key == driver::Key::Tab) {
      consumed = true;
      SelectNext(!key.shift);
    } else if (button != nullptr && (MovesForward(key.key) || MovesBackward(key.key))) {
      consumed = true;
      SelectNext(MovesForward(key.key));
    } else if (button != nullptr && (key.key == driver::Key::Return || key.key == driver::Key::Enter)) {
      consumed = true;
      button->Click();
    }
    // Everything else, Escape and Enter in an edit box included, is the
    // native side's: no button here is the default or the cancel button.
  });
  return consumed;
}

bool TForm::NativeCloseQuery() noexcept {
  bool canClose = false;
  Guarded([&] { canClose = CloseQuery(); });
  return canClose;
}

void TForm::NativeClose() noexcept {
  Guarded([this] { DoClose(); });
}

void TForm::NativeActivate() noexcept {
  if (activated_) return;
  activated_ = true;
  Guarded([this] {
    TWinControl* target = activeControl_;
    const auto list = TabOrderList();
    if (target == nullptr || std::find(list.begin(), list.end(), target) == list.end())
      target = FindNextControl(nullptr, true);
    if (target != nullptr) target->SetFirstFocus();
  });
}

}  // namespace vcl
