#include "vcl/forms.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "vcl/display_rules.h"
#include "vcl/guarded.h"
#include "vcl/platform_access.h"
#include "vcl/sysutils.h"

namespace vcl {

namespace {
// Every window that exists, to find those a modal window is shown over, and
// the one the keyboard was in last.
std::vector<TForm*>& AllForms() {
  static std::vector<TForm*> forms;
  return forms;
}
TForm* g_lastActive = nullptr;

bool Exists(const TForm* form) {
  const auto& forms = AllForms();
  return std::find(forms.begin(), forms.end(), form) != forms.end();
}

// How many calls from the native side are in progress, and the window to
// be made active again once the one at `activateBelow` has returned.
int g_actionDepth = 0;
TForm* g_activateLater = nullptr;
int g_activateBelow = 0;
}  // namespace

// A modal window or box is open: every other window of the program that is
// shown takes no input until it ends; then the one that was active before
// is active again (at once, or once the native call that opened the modal
// one has returned, see ActionInProgress).
class ModalScope {
 public:
  // `modal`: the window shown modally; null: the platform's error box.
  ModalScope(TForm* modal, TForm* previous) : modal_(modal), previous_(previous), depth_(g_actionDepth) {
    for (TForm* form : AllForms()) {
      if (form == modal || !form->Visible()) continue;
      ++form->modalOver_;
      if (modal != nullptr)
        form->window_->SetModalOver(modal->window_.get());
      else
        form->window_->SetUnderErrorBox(true);
      blocked_.push_back(form);
    }
  }
  ~ModalScope() {
    for (TForm* form : blocked_) {
      if (!Exists(form)) continue;
      --form->modalOver_;
      if (form->window_ == nullptr) continue;
      if (modal_ != nullptr)
        form->window_->SetModalOver(nullptr);
      else
        form->window_->SetUnderErrorBox(false);
    }
    if (modal_ != nullptr && Exists(modal_) && modal_->window_ != nullptr) modal_->window_->Hide();
    if (previous_ == nullptr || previous_ == modal_ || !Exists(previous_) || !previous_->Visible()) return;
    if (depth_ == 0) {
      previous_->window_->Activate();
      return;
    }
    g_activateLater = previous_;
    g_activateBelow = depth_;
  }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  TForm* modal_;
  TForm* previous_;
  int depth_;
  std::vector<TForm*> blocked_;
};

ActionInProgress::ActionInProgress() { ++g_actionDepth; }

ActionInProgress::~ActionInProgress() {
  --g_actionDepth;
  if (g_activateLater == nullptr || g_actionDepth >= g_activateBelow) return;
  TForm* const form = g_activateLater;
  g_activateLater = nullptr;
  if (Exists(form) && form->Visible()) form->WindowHandle()->Activate();
}

TForm::TForm(TComponent* Owner) : TWinControl(Owner) {
  SetTabStop(false);
  SetParentFont(false);
  SetBounds(0, 0, 320, 240);
  AllForms().push_back(this);
}

TForm::~TForm() {
  tearingDown_ = true;
  std::erase(AllForms(), this);
  if (g_lastActive == this) g_lastActive = nullptr;
  if (g_activateLater == this) g_activateLater = nullptr;
  for (TForm* form : AllForms())
    if (form->owner_ == this) form->owner_ = nullptr;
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

WindowSite* TForm::Site() const { return const_cast<TForm*>(this); }

void TForm::FocusArrived(TWinControl& control) {
  activeControl_ = &control;
  // Wherever the focus came from (a key, a click, the window's own
  // restore), the control that has it is in view.
  if (window_ != nullptr) window_->ScrollIntoView(control.BoundsRect());
}

void TForm::FocusRequested(TWinControl& control) {
  if (!activated_ || !Visible()) activeControl_ = &control;
}

void TForm::ControlLeaving(TControl& control) {
  if (activeControl_ != nullptr && activeControl_ == &control) activeControl_ = nullptr;
}

namespace {
// Grows `extent` to the controls on `holder` (and on those they hold) that
// show something: a control of no area leaves nothing to scroll to.
void Extend(const TWinControl& holder, driver::Size& extent) {
  for (int i = 0; i < holder.ControlCount(); ++i) {
    const TControl& control = *holder.Controls(i);
    if (control.HandleAllocated() && control.Width() > 0 && control.Height() > 0) {
      extent.Width = std::max(extent.Width, control.Left() + control.Width());
      extent.Height = std::max(extent.Height, control.Top() + control.Height());
    }
    if (const auto* inner = dynamic_cast<const TWinControl*>(&control); inner != nullptr) Extend(*inner, extent);
  }
}

// Controls placed together (a window's peers made, its layout grown)
// change the window's extent once, when the last of them is in place.
class PlacingTogether {
 public:
  explicit PlacingTogether(int& depth) : depth_(depth) { ++depth_; }
  ~PlacingTogether() { --depth_; }
  PlacingTogether(const PlacingTogether&) = delete;
  PlacingTogether& operator=(const PlacingTogether&) = delete;

 private:
  int& depth_;
};
}  // namespace

driver::Size TForm::ContentExtent() const {
  driver::Size extent;
  Extend(*this, extent);
  return extent;
}

void TForm::ControlPlaced() {
  if (window_ == nullptr || placing_ > 0 || tearingDown_) return;
  const driver::Size extent = ContentExtent();
  if (toldExtent_ == extent) return;
  toldExtent_ = extent;
  window_->SetContentExtent(extent);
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

TForm* TForm::LastActive() { return g_lastActive; }

TForm* TForm::ActiveBeforeModal() {
  // Taken over: the window the modal one opening now gives it back to.
  if (TForm* later = std::exchange(g_activateLater, nullptr); later != nullptr && Exists(later)) return later;
  return LastActive();
}

TForm* TForm::OwnerOver(TForm* previous, const TForm* modal) {
  if (previous != nullptr && previous != modal && previous->Visible()) return previous;
  TForm* main = Application != nullptr ? Application->MainForm() : nullptr;
  return main != nullptr && main != modal && main->Visible() ? main : nullptr;
}

driver::ModalEnd TForm::ShowErrorBox(const std::string& caption, const std::string& message) {
  TForm* const previous = ActiveBeforeModal();
  TForm* const owner = OwnerOver(previous, nullptr);
  const ModalScope modal(nullptr, previous);
  driver::ErrorBoxContent box;
  box.caption = caption;
  box.message = message;
  box.button = "OK";
  box.copyText = ErrorBoxCopyText(caption, message, box.button);
  box.owner = owner != nullptr ? owner->WindowHandle() : nullptr;
  {
    const std::unique_ptr<driver::ErrorBoxMeasures> measures = ThePlatform().MeasureErrorBox(box);
    box.message = ErrorBoxShownMessage(message, ThePlatform().WorkArea(box.owner), *measures);
  }
  return ThePlatform().ShowErrorBox(box);
}

void TForm::SetClientSize(int width, int height) {
  clientSize_ = driver::Size{width, height};
  if (window_ != nullptr) window_->SetBounds(PlacedBounds());
}

namespace {
int Scaled(int value, double scale) { return static_cast<int>(std::lround(value * scale)); }
}  // namespace

driver::Rect TForm::PlacedBounds() const {
  driver::Rect outer = StoredBounds();
  if (window_ == nullptr) return outer;
  // Asked only where it matters: a platform may have to wait for the
  // window manager to learn it.
  const driver::Margins frame =
      clientSize_ || layoutScale_ != 1.0 ? window_->FrameMargins() : driver::Margins{};
  if (clientSize_) {
    outer.Width = clientSize_->Width + frame.Left + frame.Right;
    outer.Height = clientSize_->Height + frame.Top + frame.Bottom;
  }
  // A layout grown for its text grows its client area; the frame stays.
  if (layoutScale_ != 1.0) {
    outer.Width = Scaled(outer.Width - frame.Left - frame.Right, layoutScale_) + frame.Left + frame.Right;
    outer.Height = Scaled(outer.Height - frame.Top - frame.Bottom, layoutScale_) + frame.Top + frame.Bottom;
  }
  const bool centred = position_ == poScreenCenter;
  const driver::Rect area =
      ThePlatform().WorkArea(centred ? (owner_ != nullptr ? owner_->WindowHandle() : nullptr) : window_.get());
  // A window larger than its screen's free area, with its frame (a small
  // screen, a large scale), is cut to that area, so that its title bar and
  // its edges stay on the screen: its client area scrolls over the rest.
  outer.Width = std::min(outer.Width, area.Width);
  outer.Height = std::min(outer.Height, area.Height);
  if (centred) {
    outer.Left = area.Left + (area.Width - outer.Width) / 2;
    outer.Top = area.Top + (area.Height - outer.Height) / 2;
    return outer;
  }
  // Where its position would put the window partly off its screen (the
  // stored one can, on a small screen at a large scale), it moves inside
  // the screen's free area and keeps its size.
  outer.Left = std::clamp(outer.Left, area.Left, area.Left + area.Width - outer.Width);
  outer.Top = std::clamp(outer.Top, area.Top, area.Top + area.Height - outer.Height);
  return outer;
}

void TForm::FitLayoutToText() {
  // The frame only once a label needs the room right of it.
  std::optional<int> knownClientWidth;
  const auto clientWidth = [&] {
    if (!knownClientWidth) {
      const driver::Margins frame = clientSize_ ? driver::Margins{} : window_->FrameMargins();
      knownClientWidth = clientSize_ ? clientSize_->Width : StoredBounds().Width - frame.Left - frame.Right;
    }
    return *knownClientWidth;
  };
  double scale = 1.0;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl& label = *Controls(i);
    if (!label.SizedByText()) continue;
    const driver::Rect design = label.DesignBounds();
    // A pixel more is the rounding of glyph widths; the design allows it.
    if (label.Width() <= design.Width + 1) continue;
    // The room the design gives the label: up to the nearest control to
    // its right on its line, or the window's right edge.
    int limit = clientWidth();
    for (int j = 0; j < ControlCount(); ++j) {
      const driver::Rect other = Controls(j)->DesignBounds();
      const bool sameLine = other.Top < design.Top + design.Height && design.Top < other.Top + other.Height;
      if (j != i && sameLine && other.Left >= design.Left + design.Width) limit = std::min(limit, other.Left);
    }
    const int gap = limit - design.Left - design.Width;
    if (gap < 0 || design.Width + gap <= 0) continue;
    scale = std::max(scale, static_cast<double>(label.Width() + gap) / (design.Width + gap));
  }
  if (scale == 1.0) return;
  layoutScale_ = scale;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl& control = *Controls(i);
    const driver::Rect design = control.DesignBounds();
    if (control.SizedByText())
      control.SetBounds(Scaled(design.Left, scale), Scaled(design.Top, scale), control.Width(), control.Height());
    else
      control.SetBounds(Scaled(design.Left, scale), Scaled(design.Top, scale), Scaled(design.Width, scale),
                        Scaled(design.Height, scale));
  }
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

void TForm::DoClose() {
  if (showingModal_) {
    // A modal window closed by its close box, Alt+F4 or from outside
    // answers as its cancel button would.
    if (modalResult_ == mrNone) SetModalResult(mrCancel);
    return;
  }
  if (Application != nullptr && Application->MainForm() == this) Application->Terminate();
}

void TForm::SetModalResult(TModalResult result) {
  modalResult_ = result;
  if (showingModal_ && result != mrNone && !modalEndAsked_) {
    // Once: a second press before the loop has returned must not end the
    // loop the modal one runs inside.
    modalEndAsked_ = true;
    ThePlatform().EndModalLoop();
  }
}

TModalResult TForm::ShowModal() {
  const auto ending = [] { return Application != nullptr && Application->Terminated(); };
  if (ending() || showingModal_) throw EAbort();
  TForm* const previous = ActiveBeforeModal();
  if (window_ == nullptr) owner_ = OwnerOver(previous, this);
  HandleNeeded();
  // Every other window of the program takes no input from now on, and the
  // keys still on their way to one of them come here.
  std::optional<ModalScope> modal(std::in_place, this, previous);
  modalResult_ = mrNone;
  modalEndAsked_ = false;
  showingModal_ = true;
  // The first focus is given before the window shows, so that the keys
  // typed ahead land in that control and its select-all cannot swallow
  // the first of them later.
  if (!activated_) {
    activated_ = true;
    if (TWinControl* target = FirstFocusTarget(); target != nullptr) target->SetFirstFocus();
  }

  driver::ModalEnd end = driver::ModalEnd::Closed;
  try {
    window_->Show(driver::ShowState::Normal);
    while (modalResult_ == mrNone && end == driver::ModalEnd::Closed && !ending())
      end = ThePlatform().RunModalLoop();
  } catch (...) {
    showingModal_ = false;
    throw;
  }
  showingModal_ = false;
  modal.reset();
  // A window taken down by the application's end answers nothing at all.
  if (end == driver::ModalEnd::ApplicationEnding || ending()) throw EAbort();
  return modalResult_;
}

void TForm::HandleNeeded() {
  if (window_ != nullptr) return;
  // The labels' texts are measured as their peers are made; the platform
  // may start on them now, while it makes the window.
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->AnnounceMeasuring();
  driver::WindowOptions options;
  options.style = borderStyle_ == bsDialog ? driver::WindowStyle::Dialog : driver::WindowStyle::Sizeable;
  options.owner = owner_ != nullptr ? owner_->WindowHandle() : nullptr;
  window_ = ThePlatform().MakeWindow(*this, options);
  toldExtent_.reset();
  window_->SetBounds(PlacedBounds());
  window_->SetCaption(Caption());
  window_->SetColor(Color());
  window_->SetFont(Font());
  {
    const PlacingTogether together(placing_);
    for (TControl* control : PeerOrder()) control->HandleNeeded();
    FitLayoutToText();
  }
  ControlPlaced();
  if (layoutScale_ != 1.0) window_->SetBounds(PlacedBounds());
}

std::vector<TControl*> TForm::PeerOrder() const {
  // The controls in the order they were put on the window, but for a label
  // that names a control after it: that label comes just before the
  // control it names (see WindowPeer::CreateControl).
  const auto namesOneLater = [this](int index) {
    const TWinControl* named = Controls(index)->NamedControl();
    for (int later = index + 1; named != nullptr && later < ControlCount(); ++later)
      if (Controls(later) == named) return true;
    return false;
  };
  std::vector<TControl*> order;
  order.reserve(static_cast<std::size_t>(ControlCount()));
  for (int i = 0; i < ControlCount(); ++i) {
    if (namesOneLater(i)) continue;
    for (int label = 0; label < i; ++label)
      if (Controls(label)->NamedControl() == Controls(i) && namesOneLater(label)) order.push_back(Controls(label));
    order.push_back(Controls(i));
  }
  return order;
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
  if (key.ctrl || key.alt || modalOver_ > 0) return false;
  bool consumed = false;
  Guarded([&] {
    TWinControl* const active = activeControl_;
    if (key.key == driver::Key::Tab) {
      consumed = true;
      SelectNext(!key.shift);
    } else if (active != nullptr && active->ArrowsMoveFocus() && (MovesForward(key.key) || MovesBackward(key.key))) {
      consumed = true;
      SelectNext(MovesForward(key.key));
    } else if (active != nullptr && active->AnswersKey(key.key, true)) {
      consumed = true;
      active->KeyAnswer();
    } else {
      // The window's default button answers Enter and its cancel button
      // Escape, wherever the focus is; a window without them leaves both
      // keys to the focused control.
      for (TWinControl* control : WinControls()) {
        if (control->AnswersKey(key.key, false)) {
          consumed = true;
          control->KeyAnswer();
          break;
        }
      }
    }
  });
  return consumed;
}

bool TForm::NativeCloseQuery() noexcept {
  // Under a modal window the program's other windows take no input.
  if (modalOver_ > 0) return false;
  bool canClose = false;
  Guarded([&] { canClose = showingModal_ || CloseQuery(); });
  return canClose;
}

void TForm::NativeClose() noexcept {
  Guarded([this] { DoClose(); });
}

TWinControl* TForm::FirstFocusTarget() const {
  TWinControl* target = activeControl_;
  const auto list = TabOrderList();
  if (target == nullptr || std::find(list.begin(), list.end(), target) == list.end())
    target = FindNextControl(nullptr, true);
  return target;
}

void TForm::NativeActivate() noexcept {
  g_lastActive = this;
  if (activated_) return;
  activated_ = true;
  Guarded([this] {
    if (TWinControl* target = FirstFocusTarget(); target != nullptr) target->SetFirstFocus();
  });
}

void TForm::NativeFrameChanged() noexcept {
  // The stored outer bounds hold whatever the frame; a window sized by its
  // client area or centred follows the frame.
  if (window_ == nullptr || (!clientSize_ && position_ == poDesigned)) return;
  Guarded([this] { window_->SetBounds(PlacedBounds()); });
}

}  // namespace vcl
