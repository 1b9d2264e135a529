#include "vcl/qt/controls.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <limits>
#include <optional>

#include "vcl/qt/colors.h"
#include "vcl/qt/fonts.h"
#include "vcl/qt/modal_loop.h"
#include "vcl/qt/one_line.h"
#include "vcl/qt/text.h"
#include "vcl/qt/upcall.h"

namespace vcl::qt {
namespace {

// Up-calls of a control widget; cut off when its peer goes, so that a
// widget whose deletion is deferred never calls into a destroyed control.
class Reporter {
 public:
  Reporter(QWidget& widget, driver::ControlEvents& events) : widget_(&widget), events_(&events) {}
  void Detach() { events_ = nullptr; }

  void ReportFocusIn() {
    if (events_ == nullptr) return;
    UpcallFrom scope(widget_);
    events_->NativeFocusIn();
  }
  void ReportClick() {
    if (events_ == nullptr) return;
    UpcallFrom scope(widget_);
    events_->NativeClick();
  }

 private:
  QWidget* widget_;
  driver::ControlEvents* events_;
};

class EditBox final : public QLineEdit, public Reporter {
 public:
  EditBox(QWidget* parent, driver::ControlEvents& events) : QLineEdit(parent), Reporter(*this, events) {
    setFocusPolicy(Qt::StrongFocus);
    setFrame(true);
    // The box takes any length of text until the core sets a limit.
    setMaxLength(std::numeric_limits<int>::max());
    OneLineText::Install(*this);
    UpdateSelectionColors();
  }

  // A box shows its selection only while it has the focus: unfocused, and
  // in a window that is not active, the selection is painted as plain text.
  void UpdateSelectionColors() {
    QPalette pal = palette();
    const QPalette app = QApplication::palette();
    const QColor base = pal.color(QPalette::Active, QPalette::Base);
    const QColor text = pal.color(QPalette::Active, QPalette::Text);
    const bool shown = hasFocus();
    pal.setColor(QPalette::Active, QPalette::Highlight,
                 shown ? app.color(QPalette::Active, QPalette::Highlight) : base);
    pal.setColor(QPalette::Active, QPalette::HighlightedText,
                 shown ? app.color(QPalette::Active, QPalette::HighlightedText) : text);
    pal.setColor(QPalette::Inactive, QPalette::Highlight, base);
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
    setPalette(pal);
  }

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    UpdateSelectionColors();
    ReportFocusIn();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    UpdateSelectionColors();
  }
  // Shift+F10 opens the menu as the Menu key does (at the caret), as it
  // does on Windows and in GTK's programs: the keyboard's way to it where
  // there is no Menu key.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
      const QPoint caret = cursorRect().center();
      QContextMenuEvent menu(QContextMenuEvent::Keyboard, caret, mapToGlobal(caret));
      contextMenuEvent(&menu);
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
  // Qt's own menu (Undo, Cut, Copy, Paste...), in the font of the box it
  // belongs to: a menu is a window of its own, which would take the
  // application's font, not the one the layout gave the box.
  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu* menu = createStandardContextMenu();
    if (menu == nullptr) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFont(font());
    menu->popup(event->globalPos());
  }
};

class PushButton final : public QPushButton, public Reporter {
 public:
  PushButton(QWidget* parent, driver::ControlEvents& events) : QPushButton(parent), Reporter(*this, events) {
    setFocusPolicy(Qt::StrongFocus);
    // Which button Enter and Escape press is the core's to say: Qt's own
    // default-button handling (a focused button pressed by Enter) stays off.
    setAutoDefault(false);
    setDefault(false);
    // Mouse clicks and the toolkit's own Space handling both end up here.
    QObject::connect(this, &QPushButton::clicked, this, [this] { ReportClick(); });
    // A press that comes by no mouse or key of this button's own (a screen
    // reader's action: Qt animates it and clicks 100 ms later) holds the
    // input from the moment it is taken until it lands.
    QObject::connect(this, &QPushButton::pressed, this, [this] {
      if (ownInput_ || onItsWay_) return;
      onItsWay_ = true;
      ModalLoop::PressTaken();
    });
    QObject::connect(this, &QPushButton::released, this, [this] { Landed(); });
  }
  ~PushButton() override { Landed(); }

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QPushButton::focusInEvent(event);
    ReportFocusIn();
  }
  // A default button would press itself on Enter; the core presses buttons
  // on Enter, this one never does.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      event->ignore();
      return;
    }
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) spaceDown_ = true;
    const QScopedValueRollback<bool> own(ownInput_, true);
    QPushButton::keyPressEvent(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    const QScopedValueRollback<bool> own(ownInput_, true);
    QPushButton::mousePressEvent(event);
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    QPushButton::keyReleaseEvent(event);
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) spaceDown_ = false;
  }
  // A Space typed ahead can come before its window has the keyboard back
  // from a dialog that went, and the window system may then take the
  // keyboard away and give it back once more before the Space's release
  // comes: that does not take the press back, the release still clicks (Qt
  // would let the button up at the window's first loss of the keyboard, and
  // the Space that opens the next dialog would be lost).
  void focusOutEvent(QFocusEvent* event) override {
    if (event->reason() == Qt::ActiveWindowFocusReason && spaceDown_ && isDown()) {
      QWidget::focusOutEvent(event);
      return;
    }
    spaceDown_ = false;
    QPushButton::focusOutEvent(event);
  }

 private:
  // The press on its way has landed (released just before its click) or
  // will never land.
  void Landed() {
    if (!onItsWay_) return;
    onItsWay_ = false;
    ModalLoop::PressLanded();
  }

  bool spaceDown_ = false;
  bool ownInput_ = false;
  bool onItsWay_ = false;
};

void SetRoleColor(QWidget& widget, QPalette::ColorRole role, const QColor& color) {
  QPalette pal = widget.palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    if (group == QPalette::Disabled && (role == QPalette::Text || role == QPalette::WindowText ||
                                        role == QPalette::ButtonText)) {
      continue;  // disabled text keeps the style's grey
    }
    pal.setColor(group, role, color);
  }
  widget.setPalette(pal);
}

// A label: plain text on its own background, one line or wrapped at word
// boundaries. The core sizes it to its text with MeasureText, or with
// MeasureWrappedText, which lays the text out as the label does.
class LabelPeer final : public ControlPeerBase {
 public:
  explicit LabelPeer(QWidget* parent) : ControlPeerBase(new QLabel(parent)) {
    label_ = static_cast<QLabel*>(Widget());
    label_->setFocusPolicy(Qt::NoFocus);
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(false);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setMargin(0);
    label_->setIndent(0);
    // A label stands on its own colour, the window's unless set otherwise.
    label_->setAutoFillBackground(true);
  }
  void SetText(const std::string& text) override { if (label_) label_->setText(ToQt(text)); }
  std::string Text() const override { return label_ ? FromQt(label_->text()) : std::string(); }
  void SetFont(const TFont& font) override {
    if (!label_) return;
    label_->setFont(ToQFont(font));
    SetRoleColor(*label_, QPalette::WindowText, ToQColor(font.Color));
  }
  void SetColor(TColor color) override { if (label_) SetRoleColor(*label_, QPalette::Window, ToQColor(color)); }
  void SetWordWrap(bool wrap) override { if (label_) label_->setWordWrap(wrap); }

 private:
  QPointer<QLabel> label_;
};

class EditPeer final : public ControlPeerBase {
 public:
  EditPeer(QWidget* parent, driver::ControlEvents& events)
      : ControlPeerBase(new EditBox(parent, events)) {
    edit_ = static_cast<EditBox*>(Widget());
  }
  ~EditPeer() override { if (edit_) edit_->Detach(); }
  void SetText(const std::string& text) override {
    if (!edit_) return;
    edit_->setText(ToQt(text));
    // Qt leaves the caret after the new text and scrolls to it, so a text
    // wider than the box would show only its end ("-715827882,67" would
    // read as a positive number). A box the user is not typing in shows
    // what the program wrote from its first character.
    if (!edit_->hasFocus()) edit_->setCursorPosition(0);
  }
  std::string Text() const override { return edit_ ? FromQt(edit_->text()) : std::string(); }
  void SetFont(const TFont& font) override {
    if (!edit_) return;
    edit_->setFont(ToQFont(font));
    SetRoleColor(*edit_, QPalette::Text, ToQColor(font.Color));
    edit_->UpdateSelectionColors();
  }
  void SetColor(TColor color) override {
    if (!edit_) return;
    SetRoleColor(*edit_, QPalette::Base, ToQColor(color));
    edit_->UpdateSelectionColors();
  }
  void SelectAll() override { if (edit_) edit_->selectAll(); }
  void SetMaxLength(int maxLength) override {
    if (edit_) edit_->setMaxLength(maxLength > 0 ? maxLength : std::numeric_limits<int>::max());
  }

 private:
  QPointer<EditBox> edit_;
};

class ButtonPeer final : public ControlPeerBase {
 public:
  ButtonPeer(QWidget* parent, driver::ControlEvents& events)
      : ControlPeerBase(new PushButton(parent, events)) {
    button_ = static_cast<PushButton*>(Widget());
  }
  ~ButtonPeer() override { if (button_) button_->Detach(); }
  void SetText(const std::string& text) override { if (button_) button_->setText(ToQt(text)); }
  std::string Text() const override { return button_ ? FromQt(button_->text()) : std::string(); }
  void SetFont(const TFont& font) override {
    if (!button_) return;
    button_->setFont(ToQFont(font));
    SetRoleColor(*button_, QPalette::ButtonText, ToQColor(font.Color));
  }
  // Push buttons are drawn by the style in the button face colour, whatever
  // the control's own colour says.
  void SetColor(TColor) override {}
  // The look only (the style draws the default button's heavier frame); the
  // core presses it on Enter.
  void SetDefault(bool isDefault) override { if (button_) button_->setDefault(isDefault); }

 private:
  QPointer<PushButton> button_;
};

// The property that carries a control's id on its widget, for the controls
// of its window to find it by.
constexpr char kIdProperty[] = "vcl_control_id";

int NextId() {
  static int last = 0;
  return ++last;
}

}  // namespace

ControlPeerBase::ControlPeerBase(QWidget* widget) : widget_(widget), id_(NextId()) {
  widget_->setProperty(kIdProperty, id_);
}

ControlPeerBase::~ControlPeerBase() { DestroyWidget(widget_); }

void ControlPeerBase::SetBounds(const driver::Rect& bounds) {
  if (widget_) widget_->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}

void ControlPeerBase::GiveFocus(driver::FocusReason reason) {
  if (!widget_) return;
  if (reason == driver::FocusReason::Keyboard) {
    // Qt's styles draw the focus frame only in a window where the keyboard
    // has moved the focus, and Qt marks a window so only when its own Tab
    // handling moved it; here the program's does. The mark stays, so the
    // cue follows the focus from then on, as Windows keeps its cues shown.
    widget_->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    widget_->setFocus(Qt::TabFocusReason);
    widget_->update();
  } else {
    widget_->setFocus(Qt::OtherFocusReason);
  }
  // In a window that is not active Qt only records the control as the one
  // to get the focus, and tells it so when the window is activated. The
  // core is told now, as on Windows: keys typed ahead into the window (the
  // second of two Tabs) then go on from this control.
  QWidget* window = widget_->window();
  if (window->isVisible() && !window->isActiveWindow() && window->focusWidget() == widget_) {
    if (auto* reporter = dynamic_cast<Reporter*>(widget_.data())) reporter->ReportFocusIn();
  }
}

bool ControlPeerBase::Focused() const { return widget_ && widget_->hasFocus(); }

void ControlPeerBase::SetAccessibleName(const std::string& name) {
  if (widget_) widget_->setAccessibleName(ToQt(name));
}

void ControlPeerBase::SetLabelledBy(int labelId) {
  // A label's buddy is what Qt's accessibility reports as label-for and
  // labelled-by. The window's labels are this control's siblings.
  if (widget_ == nullptr || widget_->parentWidget() == nullptr) return;
  for (QLabel* label : widget_->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    const bool named = labelId != 0 && label->property(kIdProperty).toInt() == labelId;
    if (named)
      label->setBuddy(widget_);
    else if (label->buddy() == widget_)
      label->setBuddy(nullptr);
  }
}

std::unique_ptr<ControlPeerBase> CreateControlPeer(driver::ControlKind kind,
                                                   driver::ControlEvents& events, QWidget* parent) {
  switch (kind) {
    case driver::ControlKind::Label: return std::make_unique<LabelPeer>(parent);
    case driver::ControlKind::Edit: return std::make_unique<EditPeer>(parent, events);
    case driver::ControlKind::Button: return std::make_unique<ButtonPeer>(parent, events);
  }
  return nullptr;
}

}  // namespace vcl::qt
