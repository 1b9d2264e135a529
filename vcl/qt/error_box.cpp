#include "vcl/qt/error_box.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/display_rules.h"
#include "vcl/qt/frame_extents.h"
#include "vcl/qt/modal_loop.h"
#include "vcl/qt/text.h"
#include "vcl/qt/wayland_keys.h"
#include "vcl/qt/window.h"
#include "vcl/qt/x11_watch.h"

namespace vcl::qt {
namespace {

// The stop sign: a red disc with a white cross, `size` pixels across at
// `ratio` device pixels each, drawn once per size and ratio. The style's own
// picture is a bitmap that turns blocky once scaled up, and a fresh copy of
// it for each box would stay in Qt's pixmap cache.
QPixmap StopIcon(int size, qreal ratio) {
  static QHash<QPair<int, qreal>, QPixmap> drawn;
  const auto key = qMakePair(size, ratio);
  if (const auto found = drawn.constFind(key); found != drawn.constEnd()) return *found;
  const int device = qRound(size * ratio);
  QPixmap pixmap(device, device);
  pixmap.fill(Qt::transparent);
  {
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal d = device;
    painter.setPen(QPen(QColor(0x80, 0x00, 0x00), d / 32));
    painter.setBrush(QColor(0xE0, 0x1B, 0x24));
    painter.drawEllipse(QRectF(d / 32, d / 32, d - d / 16, d - d / 16));
    painter.setPen(QPen(Qt::white, d / 9, Qt::SolidLine, Qt::RoundCap));
    const qreal a = d * 0.32, b = d * 0.68;
    painter.drawLine(QPointF(a, a), QPointF(b, b));
    painter.drawLine(QPointF(a, b), QPointF(b, a));
  }
  pixmap.setDevicePixelRatio(ratio);
  drawn.insert(key, pixmap);
  return pixmap;
}

// The text as the box shows it: a word too wide for a line of the box (a
// long number that was no valid entry) gets break opportunities, so that it
// wraps instead of being cut off at the box's edge. The text itself, what
// Ctrl+C copies, stays as it is.
QString WithBreaksInLongWords(const QString& text, const QFontMetrics& metrics, int widest) {
  static constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";
  return ToQt(vcl::WithBreaksInLongWords(FromQt(text), widest, kZeroWidthSpace, [&](std::string_view piece) {
    return metrics.horizontalAdvance(ToQt(std::string(piece)));
  }));
}

class ErrorBox final : public QMessageBox {
 public:
  ErrorBox(const driver::ErrorBoxContent& content, QWidget* parent)
      : QMessageBox(QMessageBox::NoIcon, ToQt(content.caption), ToQt(content.message), QMessageBox::NoButton, parent),
        message_(ToQt(content.message)),
        copy_(ToQt(content.copyText)) {
    // The message is the program's text, never markup.
    setTextFormat(Qt::PlainText);
    // Like the system's message box: a title bar with the close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Modal as the program's own modal windows are, not to Qt, which would
    // drop the keys typed on their way to the window under the box (Enter
    // typed ahead to dismiss it): the core blocks those windows, which hand
    // their keys to the box (WindowPeer::SetUnderErrorBox).
    setWindowModality(Qt::NonModal);
    QPushButton* button = addButton(ToQt(content.button), QMessageBox::AcceptRole);
    setDefaultButton(button);
    setEscapeButton(button);
    // The system's box has a plain button, whatever the desktop's style
    // would put on it. Each icon would also have left its scaled pixmaps in
    // Qt's pixmap cache for good, under a key no later box ever asks for.
    button->setIcon(QIcon());
    WatchWaylandKeys();
  }

 protected:
  void showEvent(QShowEvent* event) override {
    // Drawn for the screen the box opens on, so it is sharp at any scale.
    setIconPixmap(StopIcon(style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this), devicePixelRatio()));
    // Qt wraps the text at half the screen's width, 500 pixels at most,
    // and at word boundaries only.
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = this->screen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    int widest = (area.isEmpty() ? 500 : qMin(area.width() / 2, 500)) / 2;
    if (label != nullptr) label->setText(WithBreaksInLongWords(message_, label->fontMetrics(), widest));
    QMessageBox::showEvent(event);
    // A long message wrapped that narrow can make the box taller than the
    // screen (a long entry on a small or scaled one): its lines widen until
    // the box with its frame fits, as far as the screen is wide. Setting the
    // text sizes the box anew.
    if (label != nullptr && !area.isEmpty()) {
      const QMargins frame = LastKnownFrame();
      const auto fits = [&] {
        return height() + frame.top() + frame.bottom() <= area.height() &&
               width() + frame.left() + frame.right() <= area.width();
      };
      const int step = qMax(1, area.width() / 8);
      bool widened = false;
      while (!fits() && widest + step < area.width()) {
        const int before = widest;
        widest += step;
        setText(WithBreaksInLongWords(message_, label->fontMetrics(), widest));
        if (width() + frame.left() + frame.right() > area.width()) {
          widest = before;
          setText(WithBreaksInLongWords(message_, label->fontMetrics(), widest));
          break;
        }
        widened = true;
      }
      if (widened) {
        // Placed anew for its new size, as QDialog placed it for the old one.
        adjustPosition(parentWidget());
        setAttribute(Qt::WA_Moved, false);
      }
    }
    // An empty title (a program file named ".hidden") is shown as it is.
    // The native window is final only now, just before it is mapped.
    KeepTitleEmpty(*this);
  }

  // The box hides itself here; what the compositor still sends it once it
  // has gone goes to the window under it.
  void done(int result) override {
    QWidget* under = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    HideKeepingWaylandKeys(*this, under != nullptr ? under->windowHandle() : nullptr);
    QMessageBox::done(result);
  }

  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Copy)) {
      QGuiApplication::clipboard()->setText(copy_);
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }

 private:
  const QString message_;
  const QString copy_;
};

// The boxes open now, the last one on top.
std::vector<QPointer<QWidget>>& OpenBoxes() {
  static std::vector<QPointer<QWidget>> boxes;
  return boxes;
}

}  // namespace

QWidget* ErrorBoxOnTop() {
  for (auto it = OpenBoxes().rbegin(); it != OpenBoxes().rend(); ++it)
    if (*it) return it->data();
  return nullptr;
}

void ShowErrorBox(const driver::ErrorBoxContent& content) {
  // On the heap: it is a child of its owner, which must not be able to
  // delete it a second time.
  QPointer<ErrorBox> box =
      new ErrorBox(content, content.owner != nullptr ? NativeWidget(*content.owner) : nullptr);
  ModalLoop loop;
  QObject::connect(box, &QDialog::finished, box, [&loop] { loop.End(); });
  const QMetaObject::Connection gone = QObject::connect(box, &QObject::destroyed, qApp, [&loop] { loop.End(); });
  // Another program destroyed the box's native window: it has closed, as
  // its close box would have closed it.
  const std::unique_ptr<X11WindowWatch> watch = X11WindowWatch::Start(*box, {
      [&box] {
        QTimer::singleShot(0, box, [&box] {
          if (box) box->reject();
        });
      },
      {},
  });
  OpenBoxes().emplace_back(box.data());
  box->show();
  box->activateWindow();
  // The application's end (QCoreApplication::exit) ends this loop too.
  if (box && box->isVisible()) loop.Exec();
  if (box) box->hide();
  std::erase_if(OpenBoxes(), [&box](const QPointer<QWidget>& open) { return !open || open == box; });
  QObject::disconnect(gone);
  delete box;
}

}  // namespace vcl::qt
