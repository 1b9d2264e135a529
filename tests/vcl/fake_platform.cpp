#include "tests/vcl/fake_platform.h"

#include <algorithm>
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
  id = ++window.platform.controlsMade;
  label = std::string(KindName(k)) + std::to_string(id);
  window.controls.push_back(this);
}

FakeControl::~FakeControl() {
  window.platform.Log("DestroyControl " + label);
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
void FakeControl::SetLabelledBy(int labelId) {
  labelledBy = labelId;
  window.platform.Log(label + ".SetLabelledBy " + std::to_string(labelId));
}
void FakeControl::SetDefault(bool value) {
  isDefault = value;
  window.platform.Log(label + ".SetDefault " + (value ? "yes" : "no"));
}
void FakeControl::SetMaxLength(int value) {
  maxLength = value;
  window.platform.Log(label + ".SetMaxLength " + std::to_string(value));
}
void FakeControl::SetWordWrap(bool value) {
  wordWrap = value;
  window.platform.Log(label + ".SetWordWrap " + (value ? "yes" : "no"));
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

FakeWindow::FakeWindow(FakePlatform& p, vcl::driver::WindowEvents& e, const vcl::driver::WindowOptions& o)
    : platform(p), events(e), options(o) {
  platform.windows.push_back(this);
}

FakeWindow::~FakeWindow() {
  platform.Log("DestroyWindow " + caption);
  std::erase(platform.windows, this);
  for (FakeWindow* other : platform.windows)
    if (other->modalOver == this) other->modalOver = nullptr;
}

FakeControl* FakeWindow::ControlOfKind(ControlKind kind, int index) const {
  for (FakeControl* c : controls)
    if (c->kind == kind && index-- == 0) return c;
  return nullptr;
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
void FakeWindow::Hide() {
  shown = false;
  platform.Log("Window.Hide " + caption);
}
void FakeWindow::Activate() {
  platform.Log("Window.Activate " + caption);
  events.NativeActivate();
}
void FakeWindow::SetModalOver(vcl::driver::WindowPeer* modal) {
  modalOver = static_cast<FakeWindow*>(modal);
  platform.Log("Window.SetModalOver " + caption + " | " + (modalOver != nullptr ? modalOver->caption : "none"));
}
void FakeWindow::SetUnderErrorBox(bool under) {
  underErrorBox = under;
  platform.Log("Window.SetUnderErrorBox " + caption + " | " + (under ? "on" : "off"));
}
void FakeWindow::SetContentExtent(const vcl::driver::Size& extent) {
  contentExtent = extent;
  platform.Log("Window.SetContentExtent " + std::to_string(extent.Width) + " x " + std::to_string(extent.Height));
}
void FakeWindow::ScrollIntoView(const Rect& area) {
  scrolledIntoView.push_back(area);
  platform.Log("Window.ScrollIntoView " + std::to_string(area.Left) + "," + std::to_string(area.Top) + " " +
               std::to_string(area.Width) + " x " + std::to_string(area.Height));
}
vcl::driver::Size FakeWindow::ClientSize() const {
  return {bounds.Width - frame.Left - frame.Right, bounds.Height - frame.Top - frame.Bottom};
}
bool FakeWindow::ScrollBarsShown() const {
  const vcl::driver::Size client = ClientSize();
  return contentExtent.Width > client.Width || contentExtent.Height > client.Height;
}
FakeControl* FakeWindow::ScrolledTo() const {
  if (scrolledIntoView.empty()) return nullptr;
  for (FakeControl* c : controls)
    if (c->bounds == scrolledIntoView.back()) return c;
  return nullptr;
}
bool FakeWindow::KeyDown(Key key, bool shift, bool ctrl) {
  if (modalOver != nullptr) return modalOver->KeyDown(key, shift, ctrl);
  return events.NativeKeyDown(vcl::driver::KeyPress{key, shift, ctrl, false});
}
bool FakeWindow::UserClose() {
  if (modalOver != nullptr) return false;
  if (!events.NativeCloseQuery()) return false;
  events.NativeClose();
  return true;
}

// ---- FakePlatform ------------------------------------------------------------

FakePlatform::FakePlatform() = default;
FakePlatform::~FakePlatform() = default;

std::string FakePlatform::ProgramFileName() { return programFileName; }

void FakePlatform::Start(vcl::driver::PlatformEvents& e, const vcl::driver::ApplicationIdentity& id) {
  events = &e;
  identity = id;
  Log("Start");
}

std::unique_ptr<vcl::driver::WindowPeer> FakePlatform::MakeWindow(vcl::driver::WindowEvents& e,
                                                                   const vcl::driver::WindowOptions& o) {
  Log(o.style == vcl::driver::WindowStyle::Dialog ? "MakeWindow dialog" : "MakeWindow");
  return std::make_unique<FakeWindow>(*this, e, o);
}

ShowState FakePlatform::StartupShowState() { return startupState; }

vcl::driver::Size FakePlatform::MeasureText(const vcl::TFont& font, const std::string& text) {
  const auto own = charWidthOfHeight.find(font.Height);
  const int width = own != charWidthOfHeight.end() ? own->second : charWidth;
  return {width * static_cast<int>(text.size()), font.Height + 3};
}

void FakePlatform::MeasureTextSoon(const vcl::TFont& font, const std::string& text) {
  Log("MeasureTextSoon " + font.Name + " " + std::to_string(font.Height) + ": " + text);
}

vcl::driver::Size FakePlatform::MeasureWrappedText(const vcl::TFont& font, const std::string& text, int width) {
  int lines = 1, widest = 0, line = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const int word = 6 * static_cast<int>(end - start);
    const int withWord = line == 0 ? word : line + 6 + word;
    if (line > 0 && withWord > width) {
      ++lines;
      line = word;
    } else {
      line = withWord;
    }
    widest = std::max(widest, line);
    start = end + 1;
  }
  return {widest, lines * (font.Height + 3)};
}

Rect FakePlatform::WorkArea(const vcl::driver::WindowPeer*) { return workArea; }

FakeWindow* FakePlatform::ModalWindow() const {
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if ((*it)->shown && (*it)->options.style == vcl::driver::WindowStyle::Dialog) return *it;
  return nullptr;
}

vcl::driver::ModalEnd FakePlatform::RunModalLoop() {
  Log("RunModalLoop");
  const int ended = modalLoopsEnded;
  FakeWindow* dialog = ModalWindow();
  FakeControl* edit = dialog != nullptr ? dialog->ControlOfKind(ControlKind::Edit) : nullptr;
  if (dialog != nullptr && edit != nullptr) {
    const FakeControl* prompt = dialog->ControlOfKind(ControlKind::Label);
    queries.push_back({dialog->caption, prompt != nullptr ? prompt->text : "", edit->text, edit->maxLength});
  }
  const vcl::driver::ModalEnd end = WhileModal();
  if (end == vcl::driver::ModalEnd::ApplicationEnding) return end;
  if (modalLoopsEnded != ended) return vcl::driver::ModalEnd::Closed;
  // Still open: the user answers now.
  dialog = ModalWindow();
  if (dialog == nullptr) return vcl::driver::ModalEnd::Closed;
  edit = dialog->ControlOfKind(ControlKind::Edit);
  std::optional<std::string> answer;
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  }
  if (answer && edit != nullptr) {
    edit->UserType(*answer);
    dialog->KeyDown(Key::Enter);
  } else {
    dialog->KeyDown(Key::Escape);
  }
  // A window that neither key ends is closed by its close box.
  if (modalLoopsEnded == ended) dialog->UserClose();
  return vcl::driver::ModalEnd::Closed;
}

void FakePlatform::EndModalLoop() {
  ++modalLoopsEnded;
  Log("EndModalLoop");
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

namespace {
class FakeErrorBoxMeasures final : public vcl::driver::ErrorBoxMeasures {
 public:
  std::string WordBreak() override { return "|"; }
  int TextWidth(std::string_view text) override { return static_cast<int>(text.size()) * 6; }
  vcl::driver::Size OuterSize(const std::string& message) override {
    int widest = 0, lines = 0;
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = message.find_first_of("|\n", start);
      const std::string_view line = std::string_view(message).substr(start, end - start);
      widest = std::max(widest, TextWidth(line));
      ++lines;
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return {widest + 40, lines * 15 + 60};
  }
};
}  // namespace

std::unique_ptr<vcl::driver::ErrorBoxMeasures> FakePlatform::MeasureErrorBox(const vcl::driver::ErrorBoxContent&) {
  return std::make_unique<FakeErrorBoxMeasures>();
}

vcl::driver::ModalEnd FakePlatform::ShowErrorBox(const vcl::driver::ErrorBoxContent& box) {
  errorBoxes.push_back({box.caption, box.message});
  errorBoxContents.push_back(box);
  Log("ShowErrorBox " + box.caption + " | " + box.message);
  return WhileModal();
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
