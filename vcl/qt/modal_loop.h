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
#include <QEventLoop>
#include <QPointer>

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
  static void TakeInPendingInput();

 private:
  QEventLoop loop_;
  bool ending_ = false;
};

}  // namespace vcl::qt
