#pragma once
// Helpers shared by the widget tests: keys as the platform delivers them,
// modal boxes driven from the event loop, and child processes for the
// roads that end the process.
#include <QProcess>
#include <QProxyStyle>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace widget_test {

// Fusion with icons on dialog buttons, as Qt's generic X11 desktop theme
// gives them (the offscreen platform's theme does not).
class ButtonIconsStyle final : public QProxyStyle {
 public:
  ButtonIconsStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// Whether a message box shows the stop sign: a red disc with a white cross.
bool ShowsStopSign(const QWidget* box);

// Presses and releases `key` at the widget that has the keyboard focus (the
// active window when none has it), which is where the platform delivers it.
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types `text` into the focused widget, one key event per character.
void TypeText(const QString& text);

// Runs `action` with the next modal dialog or box as soon as it is shown and
// active (a dialog-type window that has the keyboard: none of the
// program's modal windows is modal to Qt); the action is expected to close
// it (one it leaves open is closed and counts as missed). Returns at once:
// the action runs from the event loop of the box.
void OnNextModal(std::function<void(QWidget* modal)> action);
// A modal dialog or box that is shown, active or not; null when none is.
QWidget* ModalShown();

// Whether a modal box that some OnNextModal waited for never showed up, or
// was left open by its action; cleared by asking.
bool ModalMissed();

// While it lives, any modal dialog or box still shown `afterMs` after it
// began is closed (and so is every one that follows), so that a test whose
// keys went astray ends with a failure instead of waiting for ever.
// Synchronisation only.
class ModalGuard {
 public:
  explicit ModalGuard(int afterMs = 3000);
  ~ModalGuard();
  ModalGuard(const ModalGuard&) = delete;
  ModalGuard& operator=(const ModalGuard&) = delete;
  // Whether it had to close one.
  bool Fired() const { return fired_; }

 private:
  QTimer* poll_;
  bool fired_ = false;
};

// Runs `action` and tells whether it opened any modal box (which is then
// closed with Escape so the action can return).
bool OpensAModalBox(const std::function<void()>& action);

// The native children of a window's client area, in the order they were made.
QList<QWidget*> ClientControls(QWidget* window);

struct ChildRun {
  int exitCode = -1;
  QProcess::ExitStatus exitStatus = QProcess::CrashExit;
  QString output;  // stdout
  QString errors;  // stderr
};

// Runs this test program again with `arguments` (its child mode) on the
// offscreen platform. `onLine` sees each line the child writes to stdout,
// with the process, so a test can react (send a signal once it is ready).
ChildRun RunSelf(const QStringList& arguments,
                 const std::function<void(QProcess&, const QString& line)>& onLine = {},
                 const QProcessEnvironment& extraEnvironment = {});

}  // namespace widget_test
