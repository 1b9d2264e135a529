#pragma once
// Keys typed while a modal dialog opens. Until the window manager has given
// the dialog the keyboard, the X server sends keys to the window that had it
// before, which the dialog now blocks, and Qt drops them: "Enter, 1, 0,
// Enter" typed fast on "Wprowadz dane" reached the dialog as nothing. Held
// from the moment the dialog is about to show until it has the keyboard,
// they go to its focused control in the order they were typed, as queued
// keys do on Windows.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

namespace vcl::qt {

class EarlyKeys final : public QObject {
 public:
  // Starts holding keys for `dialog`, which is not shown yet; keys that the
  // toolkit has read already but not yet delivered are taken now.
  explicit EarlyKeys(QWidget& dialog);
  ~EarlyKeys() override;
  EarlyKeys(const EarlyKeys&) = delete;
  EarlyKeys& operator=(const EarlyKeys&) = delete;

  // The dialog is shown and its modal loop runs: what was held goes to it,
  // and whatever comes later goes at once, until the dialog has the keyboard.
  void DialogRunning();

  struct Key {
    int key = 0;  // Qt::Key
    Qt::KeyboardModifiers modifiers;
    QString text;
  };
  // Where a held key came from: Qt's queue of what it had read already, or
  // the X server, read since the hold began.
  enum class Source { ToolkitQueue, Server };
  // Takes one key press that went elsewhere for the dialog.
  void Hold(Key key, Source source);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Native;
  void HandOn();
  void Stop();

  QPointer<QWidget> dialog_;
  std::unique_ptr<Native> native_;
  std::vector<Key> held_;
  std::size_t fromQueue_ = 0;  // how many of held_, at its front, came from the toolkit's queue
  bool running_ = false;
  bool draining_ = false;
  bool stopped_ = false;
};

}  // namespace vcl::qt
