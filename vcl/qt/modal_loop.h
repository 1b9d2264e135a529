#pragma once
// The nested loops that modal windows run, and what the user types while
// one of them ends.
//
// A modal window that has its answer (OK pressed) ends its loop, but Qt
// hands out every input event it has read already before the loop can
// return: a key typed right after Enter would still reach the dialog and
// change the text it answers with. From the moment a loop is told to end,
// the window system's input therefore waits; once control is back in a
// loop (the window hidden, the window under it active again), it goes, in
// the order it came, where it would have gone then: to the window it was
// meant for, or to the window now being activated when that one is gone.
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <memory>

class QWindow;

namespace vcl::qt {

class ModalLoop {
 public:
  ModalLoop();
  // Input that waited goes out once control is back in a loop.
  ~ModalLoop();
  ModalLoop(const ModalLoop&) = delete;
  ModalLoop& operator=(const ModalLoop&) = delete;

  // Processes events until End() or the application's end
  // (QCoreApplication::exit ends every loop).
  void Exec();
  void End();

  // Ends the innermost loop running that was not told to end yet.
  static void EndInnermost();
  // The application ends: what waits is dropped.
  static void ApplicationEnding();

  // Takes in the input the window system has sent already and Qt has not
  // handed out yet: it waits, as input does while a loop ends, and goes on
  // in order once control is back in a loop. For a window about to go, whose
  // input would otherwise be dropped once it is gone.
  //
  // The window system keeps sending keys to the window it believes has the
  // keyboard until it has seen that window go. On X11 those sent later still
  // name the window, which exists until it is destroyed, and the hold hands
  // them on too. On Wayland Qt drops a key that arrives for a surface it
  // has destroyed already, and a client cannot move the keyboard on before
  // that: vcl/qt/wayland_keys.h catches them. (Unmapping first while keeping
  // the surface would close that gap, but Qt then acknowledges
  // configurations the compositor dropped with the unmap, a protocol error
  // that ends the program; giving the keyboard to the next window before
  // unmapping, on X11, races the window manager, which may then give it to
  // nobody.)
  static void TakeInPendingInput();

  // A press is on its way that the toolkit carries out later (a screen
  // reader's action on a button, which Qt plays as an animated click some
  // 100 ms on): from now until PressLanded(), the window system's input
  // waits, as it does while a loop ends, so that the keys typed right
  // after the action go where they would go after the press (the dialog
  // it opens), not to the window under it.
  static void PressTaken();
  static void PressLanded();

  // A key the window system sent that Qt did not hand out (vcl/qt/
  // wayland_keys.h): it waits behind the input that waits already, and what
  // Qt hands out after it waits behind it; then it goes to `target`.
  static void TakeKey(QWindow& target, std::unique_ptr<QEvent> key);

 private:
  QEventLoop loop_;
  bool ending_ = false;
};

}  // namespace vcl::qt
