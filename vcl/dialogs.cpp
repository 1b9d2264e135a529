#include "vcl/dialogs.h"

#include <memory>

#include "vcl/forms.h"
#include "vcl/platform_access.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

namespace vcl {

namespace {

constexpr int kInputBoxMaxLength = 255;

// Measures in dialog units: a quarter of the font's average character width
// across, an eighth of its line height down, so that the dialog keeps its
// proportions with whatever face stands in for its font and at any scale.
class DialogUnits {
 public:
  explicit DialogUnits(const TFont& font) {
    const driver::Size alphabet =
        ThePlatform().MeasureText(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    averageWidth_ = (alphabet.Width / 26 + 1) / 2;
    lineHeight_ = alphabet.Height;
  }
  int X(int units) const { return (units * averageWidth_ + 2) / 4; }
  int Y(int units) const { return (units * lineHeight_ + 4) / 8; }

 private:
  int averageWidth_ = 0;
  int lineHeight_ = 0;
};

// The dialog as InputBox shows it: the prompt over a one-line edit box,
// and "OK" (the default button) and "Cancel" (the cancel button) side by
// side below, in the platform's default dialog font, centred on the screen.
class TInputBoxForm final : public TForm {
 public:
  TInputBoxForm(const std::string& caption, const std::string& prompt, const std::string& defaultText)
      : TForm(nullptr) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetCaption(caption);
    SetFont(TFont{});
    const DialogUnits du(Font());
    const int width = du.X(180);
    const int margin = du.X(8);
    const int inner = width - 2 * margin;

    auto* promptLabel = new TLabel(this);
    promptLabel->SetParent(this);
    promptLabel->SetAutoSize(false);
    promptLabel->SetWordWrap(true);
    const int promptHeight = ThePlatform().MeasureWrappedText(Font(), prompt, inner).Height;
    promptLabel->SetBounds(margin, du.Y(8), inner, promptHeight);
    promptLabel->SetCaption(prompt);

    edit_ = new TEdit(this);
    edit_->SetParent(this);
    edit_->SetBounds(margin, du.Y(8) + promptHeight + du.Y(4), inner, du.Y(12));
    edit_->SetMaxLength(kInputBoxMaxLength);
    edit_->SetText(defaultText);
    // The prompt names the box for a screen reader.
    promptLabel->SetFocusControl(edit_);

    const int buttonWidth = du.X(50);
    const int buttonHeight = du.Y(14);
    const int gap = du.X(4);
    const int buttonsTop = edit_->Top() + edit_->Height() + du.Y(8);
    const int buttonsLeft = (width - 2 * buttonWidth - gap) / 2;
    auto* ok = new TButton(this);
    ok->SetParent(this);
    ok->SetCaption("OK");
    ok->SetBounds(buttonsLeft, buttonsTop, buttonWidth, buttonHeight);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* cancel = new TButton(this);
    cancel->SetParent(this);
    cancel->SetCaption("Cancel");
    cancel->SetBounds(buttonsLeft + buttonWidth + gap, buttonsTop, buttonWidth, buttonHeight);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);

    SetClientSize(width, buttonsTop + buttonHeight + du.Y(8));
  }

  std::string Text() const { return edit_->Text(); }

 private:
  TEdit* edit_;
};

}  // namespace

std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultText) {
  // No dialog opens on the way out.
  if (Application != nullptr && Application->Terminated()) throw EAbort();
  const auto dialog = std::make_unique<TInputBoxForm>(caption, prompt, defaultText);
  // The tab order is the order of creation: the edit box, OK, Cancel; the
  // focus starts in the edit box with its text selected.
  return dialog->ShowModal() == mrOk ? dialog->Text() : defaultText;
}

}  // namespace vcl
