#include "vcl/qt/error_box.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>

#include "vcl/qt/activation.h"
#include "vcl/qt/text.h"
#include "vcl/qt/window.h"

namespace vcl::qt {
namespace {

class ErrorBox final : public QMessageBox {
 public:
  ErrorBox(const QString& caption, const QString& text, QWidget* parent)
      : QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent) {
    // The message is the program's text, never markup.
    setTextFormat(Qt::PlainText);
    // Like the system's message box: a title bar with the close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setDefaultButton(QMessageBox::Ok);
    setEscapeButton(QMessageBox::Ok);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    // An empty title (a program file named ".hidden") is shown as it is.
    // The native window is final only now, just before it is mapped.
    KeepTitleEmpty(*this);
  }

  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Copy)) {
      QStringList captions;
      for (const QAbstractButton* button : buttons()) captions << button->text();
      QGuiApplication::clipboard()->setText(MessageBoxClipboardText(windowTitle(), text(), captions));
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
};

}  // namespace

QString MessageBoxClipboardText(const QString& caption, const QString& text, const QStringList& buttons) {
  const QString rule = QStringLiteral("---------------------------\n");
  QString result = rule + caption + u'\n' + rule + text + u'\n' + rule;
  for (QString button : buttons) {
    // Mnemonic markers are not part of what the button says.
    button.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    result += button + QStringLiteral("   ");
  }
  result += u'\n' + rule;
  return result;
}

void ShowErrorBox(const std::string& caption, const std::string& text) {
  ActivationKeeper keeper;
  // On the heap: it is a child of the active window, which must not be
  // able to delete it a second time.
  QPointer<ErrorBox> box = new ErrorBox(ToQt(caption), ToQt(text), keeper.Window());
  box->exec();
  delete box;
}

}  // namespace vcl::qt
