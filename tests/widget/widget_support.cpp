#include "widget_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

namespace widget_test {
namespace {
bool modalMissed = false;

QWidget* KeyTarget() {
  if (QWidget* focus = QApplication::focusWidget()) return focus;
  return QApplication::activeWindow();
}

// A modal window of the program's shown and active: the input dialog or an
// error box. None of them is modal to Qt, so Qt's idea of the active modal
// widget never names them.
QWidget* ActiveModal() {
  QWidget* window = QApplication::activeWindow();
  if (window == nullptr || !window->isVisible() || window->windowType() != Qt::Dialog) return nullptr;
  return window;
}

}  // namespace

QWidget* ModalShown() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->windowType() == Qt::Dialog) return window;
  return nullptr;
}

bool ShowsStopSign(const QWidget* box) {
  const auto* message = qobject_cast<const QMessageBox*>(box);
  if (message == nullptr || message->iconPixmap().isNull()) return false;
  const QImage sign = message->iconPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  const int w = sign.width(), h = sign.height();
  auto red = [](QRgb p) { return qAlpha(p) == 255 && qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80; };
  auto white = [](QRgb p) { return qAlpha(p) == 255 && qGray(p) > 240; };
  return qAlpha(sign.pixel(0, 0)) == 0 && red(sign.pixel(w / 2, h / 8)) && red(sign.pixel(w / 8, h / 2)) &&
         white(sign.pixel(w / 2, h / 2));
}

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = KeyTarget();
  if (target == nullptr) return;
  QTest::keyClick(target, key, modifiers);
}

void TypeText(const QString& text) {
  for (const QChar c : text) {
    QWidget* target = KeyTarget();
    if (target == nullptr) return;
    QTest::keyClick(target, c.toLatin1());
  }
}

void OnNextModal(std::function<void(QWidget* modal)> action) {
  auto* poll = new QTimer(qApp);
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, action = std::move(action)] {
    // A box handed to an action before is not the next one, though it may
    // still be shown: the input dialog is hidden only once its loop has
    // returned, after its action (which waits for the error box next).
    static QList<QPointer<QWidget>> handed;
    handed.removeAll(nullptr);
    QWidget* modal = ActiveModal();
    if (modal != nullptr && !handed.contains(modal)) {
      handed.append(modal);
      poll->stop();
      poll->deleteLater();
      delete clock;
      QPointer<QWidget> box = modal;
      action(modal);
      // A check that failed inside the action returned before closing the
      // box; close it so the test reports instead of waiting forever. The
      // input dialog is hidden only once its loop has returned, so a box
      // still shown a while later counts as left open (synchronisation
      // only: a box closed in time never waits for this).
      if (box && box->isVisible()) {
        QTimer::singleShot(2000, box, [box] {
          if (!box || !box->isVisible()) return;
          modalMissed = true;
          if (auto* dialog = qobject_cast<QDialog*>(box.data())) {
            dialog->reject();
          } else {
            box->close();
          }
        });
      }
      return;
    }
    // Synchronisation only: a box that never comes must not leave the
    // poll running into the next test.
    if (clock->elapsed() > 10000) {
      modalMissed = true;
      poll->stop();
      poll->deleteLater();
      delete clock;
    }
  });
  poll->start(5);
}

bool ModalMissed() {
  const bool missed = modalMissed;
  modalMissed = false;
  return missed;
}

ModalGuard::ModalGuard(int afterMs) : poll_(new QTimer) {
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(poll_, &QTimer::timeout, poll_, [this, clock, afterMs] {
    if (clock->elapsed() < afterMs) return;
    QWidget* modal = ModalShown();
    if (modal == nullptr) return;
    fired_ = true;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  });
  QObject::connect(poll_, &QObject::destroyed, [clock] { delete clock; });
  poll_->start(20);
}

ModalGuard::~ModalGuard() { delete poll_; }

bool OpensAModalBox(const std::function<void()>& action) {
  bool opened = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (QWidget* modal = ActiveModal()) {
      opened = true;
      QTest::keyClick(modal->focusWidget() != nullptr ? modal->focusWidget() : modal, Qt::Key_Escape);
    }
  });
  poll.start(5);
  action();
  QCoreApplication::processEvents();
  return opened || ModalShown() != nullptr;
}

QList<QWidget*> ClientControls(QWidget* window) {
  // The window's client area is a scroll area; its content holds the controls.
  auto* area = window->findChild<QScrollArea*>();
  if (area == nullptr || area->widget() == nullptr) return {};
  return area->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

ChildRun RunSelf(const QStringList& arguments,
                 const std::function<void(QProcess&, const QString& line)>& onLine,
                 const QProcessEnvironment& extraEnvironment) {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  for (const QString& key : extraEnvironment.keys()) environment.insert(key, extraEnvironment.value(key));
  child.setProcessEnvironment(environment);
  ChildRun run;
  QByteArray pending;
  QObject::connect(&child, &QProcess::readyReadStandardOutput, [&] {
    const QByteArray chunk = child.readAllStandardOutput();
    run.output += QString::fromUtf8(chunk);
    pending += chunk;
    int end;
    while ((end = pending.indexOf('\n')) >= 0) {
      const QString line = QString::fromUtf8(pending.left(end));
      pending.remove(0, end + 1);
      if (onLine) onLine(child, line);
    }
  });
  child.start(QCoreApplication::applicationFilePath(), arguments);
  if (!child.waitForStarted()) return run;
  if (!child.waitForFinished(60000)) {
    child.kill();
    child.waitForFinished();
  }
  child.waitForReadyRead(0);
  run.output += QString::fromUtf8(child.readAllStandardOutput());
  run.errors = QString::fromUtf8(child.readAllStandardError());
  run.exitCode = child.exitCode();
  run.exitStatus = child.exitStatus();
  return run;
}

}  // namespace widget_test
