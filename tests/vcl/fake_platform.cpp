#include "tests/vcl/fake_platform.h"

#include <cstdio>
#include <cstdlib>

namespace fake {

namespace {
const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label: return "Label";
    case ControlKind::Edit: return "Edit";
    case ControlKind::Button: return "Button";
  }
  return "?";
}
}  // namespace

// ---- FakeControl -------------------------------------------------------------

FakeControl::FakeControl(FakeWindow& w, ControlKind k, vcl::driver::ControlEvents& e)
    : window(w), kind(k), events(e) {
  label = std::string(KindName(k)) + std::to_string(++window.platform.controlsMade);
  window.controls.push_back(this);
}

FakeControl::~FakeControl() {
  window.platform.Log("DestroyControl " + label);
  for (FakeControl* other : window.controls)
    if (other->labelledBy == this) other->labelledBy = nullptr;
  std::erase(window.controls, this);
  if (window.focused == this) window.focused = nullptr;
}

void FakeControl::SetBounds(const Rect& b) {
  bounds = b;
  window.platform.Log(label + ".SetBounds");
}
void FakeControl::SetText(const std::string& t) {
  text = t;
  window.platform.Log(label + ".SetText " + t);
}
void FakeControl::SetFont(const vcl::TFont& f) {
  font = f;
  window.platform.Log(label + ".SetFont " + f.Name);
}
void FakeControl::SetColor(vcl::TColor c) {
  color = c;
  window.platform.Log(label + ".SetColor");
}
void FakeControl::GiveFocus(vcl::driver::FocusReason reason) {
  const bool keyboard = reason == vcl::driver::FocusReason::Keyboard;
  window.platform.Log(label + ".GiveFocus" + (keyboard ? " by keyboard" : ""));
  lastFocusReason = reason;
  if (!window.platform.holdFocusIn) FocusArrives();
}
void FakeControl::FocusArrives() {
  window.focused = this;
  events.NativeFocusIn();
}
bool FakeControl::Focused() const { return window.focused == this; }
void FakeControl::SelectAll() {
  ++selectAllCount;
  window.platform.Log(label + ".SelectAll");
}
void FakeControl::SetAccessibleName(const std::string& name) {
  accessibleName = name;
  window.platform.Log(label + ".SetAccessibleName " + name);
}
void FakeControl::SetLabelledBy(vcl::driver::ControlPeer* peer) {
  labelledBy = static_cast<FakeControl*>(peer);
  window.platform.Log(label + ".SetLabelledBy " + (labelledBy != nullptr ? labelledBy->label : "none"));
}
void FakeControl::UserClick() {
  UserMouseFocus();
  if (kind == ControlKind::Button) {
    ++clickCount;
    events.NativeClick();
  }
}
void FakeControl::UserMouseFocus() {
  if (kind == ControlKind::Label) return;
  window.focused = this;
  events.NativeFocusIn();
}

// ---- FakeWindow --------------------------------------------------------------

FakeWindow::FakeWindow(FakePlatform& p, vcl::driver::WindowEvents& e) : platform(p), events(e) {
  platform.windows.push_back(this);
}

FakeWindow::~FakeWindow() {
  platform.Log("DestroyWindow " + caption);
  std::erase(platform.windows, this);
}

std::unique_ptr<vcl::driver::ControlPeer> FakeWindow::CreateControl(ControlKind kind,
                                                                     vcl::driver::ControlEvents& e) {
  auto control = std::make_unique<FakeControl>(*this, kind, e);
  platform.Log("CreateControl " + control->label);
  return control;
}
void FakeWindow::SetCaption(const std::string& text) {
  caption = text;
  platform.Log("Window.SetCaption " + text);
}
void FakeWindow::SetBounds(const Rect& outer) {
  bounds = outer;
  platform.Log("Window.SetBounds");
}
void FakeWindow::SetColor(vcl::TColor c) {
  color = c;
  platform.Log("Window.SetColor");
}
void FakeWindow::SetFont(const vcl::TFont& f) {
  font = f;
  platform.Log("Window.SetFont " + f.Name);
}
void FakeWindow::Show(ShowState state) {
  shown = true;
  showState = state;
  platform.Log("Window.Show");
}
bool FakeWindow::KeyDown(Key key, bool shift, bool ctrl) {
  return events.NativeKeyDown(vcl::driver::KeyPress{key, shift, ctrl, false});
}
bool FakeWindow::UserClose() {
  if (!events.NativeCloseQuery()) return false;
  events.NativeClose();
  return true;
}
void FakeWindow::Activate() { events.NativeActivate(); }

// ---- FakePlatform ------------------------------------------------------------

FakePlatform::FakePlatform() = default;
FakePlatform::~FakePlatform() = default;

std::string FakePlatform::ProgramFileName() { return programFileName; }

void FakePlatform::Start(vcl::driver::PlatformEvents& e, const vcl::driver::ApplicationIdentity& id) {
  events = &e;
  identity = id;
  Log("Start");
}

std::unique_ptr<vcl::driver::WindowPeer> FakePlatform::MakeWindow(vcl::driver::WindowEvents& e) {
  Log("MakeWindow");
  return std::make_unique<FakeWindow>(*this, e);
}

ShowState FakePlatform::StartupShowState() { return startupState; }

vcl::driver::Size FakePlatform::MeasureText(const vcl::TFont& font, const std::string& text) {
  return {6 * static_cast<int>(text.size()), font.Height + 3};
}

void FakePlatform::RunLoop() {
  Log("RunLoop");
  if (whileRunning) whileRunning();
  Log(quitRequested ? "RunLoop ends" : "RunLoop ends without QuitLoop");
}

void FakePlatform::QuitLoop() {
  quitRequested = true;
  Log("QuitLoop");
}

vcl::driver::ModalEnd FakePlatform::WhileModal() {
  quitRequested = false;
  if (whileModal) whileModal();
  return quitRequested ? vcl::driver::ModalEnd::ApplicationEnding : vcl::driver::ModalEnd::Closed;
}

vcl::driver::ModalEnd FakePlatform::ShowErrorBox(const std::string& caption, const std::string& text) {
  errorBoxes.push_back({caption, text});
  Log("ShowErrorBox " + caption + " | " + text);
  return WhileModal();
}

vcl::driver::InputAnswer FakePlatform::InputQuery(const std::string& caption, const std::string& prompt,
                                                  const std::string& initial, int maxLength) {
  queries.push_back({caption, prompt, initial, maxLength});
  Log("InputQuery");
  vcl::driver::InputAnswer result;
  result.end = WhileModal();
  if (result.end == vcl::driver::ModalEnd::Closed && !answers.empty()) {
    if (answers.front()) {
      result.confirmed = true;
      result.text = *answers.front();
    }
    answers.pop_front();
  }
  return result;
}

void FakePlatform::Shutdown() noexcept { Log("Shutdown"); }

void FakePlatform::EndProcess(int code) {
  if (atExit) atExit();
  Log("EndProcess " + std::to_string(code));
  for (const auto& entry : log) std::fprintf(stderr, "%s\n", entry.c_str());
  std::fflush(stderr);
  std::_Exit(code);
}

std::vector<std::string> FakePlatform::LogStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& entry : log)
    if (entry.rfind(prefix, 0) == 0) out.push_back(entry);
  return out;
}

}  // namespace fake

namespace vcl::driver {
// Only used when a test reaches the platform before installing its own.
std::unique_ptr<Platform> CreatePlatform() { return std::make_unique<fake::FakePlatform>(); }
}  // namespace vcl::driver
