#include "vcl/qt/input_dialog.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <limits>

#include "vcl/graphics.h"
#include "vcl/qt/activation.h"
#include "vcl/qt/early_keys.h"
#include "vcl/qt/fonts.h"
#include "vcl/qt/frame_extents.h"
#include "vcl/qt/one_line.h"
#include "vcl/qt/text.h"

namespace vcl::qt {
namespace {

// Measures in dialog units: a quarter of the font's average character width
// across, an eighth of its character height down, so the dialog keeps its
// proportions with any face and on any screen.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    averageWidth_ = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    height_ = metrics.height();
  }
  int X(int units) const { return (units * averageWidth_ + 2) / 4; }
  int Y(int units) const { return (units * height_ + 4) / 8; }

 private:
  int averageWidth_ = 0;
  int height_ = 0;
};

class InputDialog final : public QDialog {
 public:
  InputDialog(const QString& caption, const QString& prompt, const QString& initial, int maxLength,
              QWidget* parent)
      : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    setSizeGripEnabled(false);
    // The platform's default dialog font: "MS Sans Serif", 8 points.
    setFont(ToQFont(TFont{}));
    const DialogUnits du(font());

    const int width = du.X(180);
    const int margin = du.X(8);
    const int inner = width - 2 * margin;

    prompt_ = new QLabel(prompt, this);
    prompt_->setTextFormat(Qt::PlainText);
    prompt_->setWordWrap(true);
    prompt_->setFocusPolicy(Qt::NoFocus);
    prompt_->setGeometry(margin, du.Y(8), inner, prompt_->heightForWidth(inner));

    edit_ = new QLineEdit(this);
    edit_->setMaxLength(maxLength > 0 ? maxLength : std::numeric_limits<int>::max());
    OneLineText::Install(*edit_);
    edit_->setText(initial);
    edit_->selectAll();
    edit_->setGeometry(margin, prompt_->geometry().bottom() + 1 + du.Y(4), inner, du.Y(12));
    // The prompt names the box for a screen reader (and links to it).
    prompt_->setBuddy(edit_);

    const int buttonWidth = du.X(50);
    const int buttonHeight = du.Y(14);
    const int gap = du.X(4);
    const int buttonsTop = edit_->geometry().bottom() + 1 + du.Y(8);
    const int buttonsLeft = (width - 2 * buttonWidth - gap) / 2;
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setGeometry(buttonsLeft, buttonsTop, buttonWidth, buttonHeight);
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setGeometry(buttonsLeft + buttonWidth + gap, buttonsTop, buttonWidth, buttonHeight);
    QObject::connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    QObject::connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(edit_, ok_);
    setTabOrder(ok_, cancel_);
    setFixedSize(width, buttonsTop + buttonHeight + du.Y(8));
    edit_->setFocus(Qt::OtherFocusReason);
  }

  QString Text() const { return edit_->text(); }

  // Centred on the screen, but never above its top or left of its left edge.
  void PlaceOn(const QScreen& screen) {
    auto origin = [&](const QMargins& frame) {
      return CenteredFrameOrigin(screen.geometry(), size().grownBy(frame));
    };
    // The frame's corner goes there; with no frame known yet it is placed as
    // a frame position, which the window manager honours.
    move(origin(LastKnownFrame()));
    winId();
    if (std::optional<QMargins> frame = RequestFrameExtents(*this)) {
      const QPoint corner = origin(*frame);
      setGeometry(QRect(corner + QPoint(frame->left(), frame->top()), size()));
    }
  }

 private:
  QLabel* prompt_;
  QLineEdit* edit_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace

QPoint CenteredFrameOrigin(const QRect& screen, const QSize& outer) {
  return QPoint(qMax(screen.left(), screen.left() + (screen.width() - outer.width()) / 2),
                qMax(screen.top(), screen.top() + (screen.height() - outer.height()) / 2));
}

std::optional<std::string> RunInputDialog(const std::string& caption, const std::string& prompt,
                                          const std::string& initial, int maxLength) {
  ActivationKeeper keeper;
  QPointer<InputDialog> dialog =
      new InputDialog(ToQt(caption), ToQt(prompt), ToQt(initial), maxLength, keeper.Window());
  // Keys typed from now on belong to the dialog, also those that arrive
  // before it has the keyboard.
  EarlyKeys early(*dialog);
  const QScreen* screen = keeper.Window() ? keeper.Window()->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr && dialog) dialog->PlaceOn(*screen);
  if (!dialog) return std::nullopt;
  QTimer::singleShot(0, dialog, [&early] { early.DialogRunning(); });

  const int outcome = dialog->exec();
  std::optional<std::string> result;
  if (dialog && outcome == QDialog::Accepted) result = FromQt(dialog->Text());
  delete dialog;
  return result;
}

}  // namespace vcl::qt
