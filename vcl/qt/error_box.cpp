#include "vcl/qt/error_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLayout>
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

class ErrorBox final : public QMessageBox {
 public:
  ErrorBox(const driver::ErrorBoxContent& content, QWidget* parent)
      : QMessageBox(QMessageBox::NoIcon, ToQt(content.caption), ToQt(content.message), QMessageBox::NoButton, parent),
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

  // Drawn for the screen the box opens on, so it is sharp at any scale.
  void ShowStopIcon() {
    setIconPixmap(StopIcon(style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this), devicePixelRatio()));
  }

 protected:
  void showEvent(QShowEvent* event) override {
    ShowStopIcon();
    QMessageBox::showEvent(event);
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
  const QString copy_;
};

// A box that is never shown, laid out for each message as QMessageBox lays
// itself out when shown: its lines no wider than half the screen, 500
// pixels at most, where the text needs more (wider where a word is); as
// wide as the screen at most where that is 1024 pixels or less.
class ErrorBoxMeasures final : public driver::ErrorBoxMeasures {
 public:
  explicit ErrorBoxMeasures(const driver::ErrorBoxContent& content)
      : box_(content, content.owner != nullptr ? NativeWidget(*content.owner) : nullptr),
        label_(box_.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    box_.ensurePolished();
    box_.ShowStopIcon();
  }

  // A break opportunity that shows as nothing: selected and copied, the
  // word is whole.
  std::string WordBreak() override { return "\xE2\x80\x8B"; }

  int TextWidth(std::string_view text) override {
    return Metrics().horizontalAdvance(ToQt(std::string(text)));
  }

  driver::Size OuterSize(const std::string& message) override {
    box_.setText(ToQt(message));
    QLayout* layout = box_.layout();
    const QScreen* screen = box_.screen();
    if (label_ == nullptr || layout == nullptr || screen == nullptr) return {};
    const int screenWidth = screen->availableGeometry().width();
    const int widest = screenWidth <= 1024 ? screenWidth : qMin(screenWidth - 480, 1000);
    const int wrapAt = qMin(screenWidth / 2, 500);
    label_->setWordWrap(false);
    layout->activate();
    int width = layout->totalMinimumSize().width();
    if (width > wrapAt) {
      label_->setWordWrap(true);
      layout->activate();
      width = qMin(qMax(wrapAt, layout->totalMinimumSize().width()), widest);
    }
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    width = qMax(width, qMin(title.horizontalAdvance(box_.windowTitle()) + 50, widest));
    layout->activate();
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                   : layout->totalMinimumSize().height();
    const QMargins frame = LastKnownFrame();
    return {width + frame.left() + frame.right(), height + frame.top() + frame.bottom()};
  }

 private:
  QFontMetrics Metrics() const { return label_ != nullptr ? label_->fontMetrics() : box_.fontMetrics(); }

  ErrorBox box_;
  QLabel* label_;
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

std::unique_ptr<driver::ErrorBoxMeasures> MeasureErrorBox(const driver::ErrorBoxContent& content) {
  return std::make_unique<ErrorBoxMeasures>(content);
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
