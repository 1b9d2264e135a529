#pragma once
// The ways the system tells the program that the session ends: the X
// session manager's "die" after it has asked every client whether it may
// end, and the termination signals (SIGTERM, SIGHUP) that a system shutdown,
// a closing terminal or a service manager send.
#include <QObject>
#include <QSocketNotifier>
#include <csignal>
#include <iterator>
#include <memory>

#include "vcl/driver/platform.h"

namespace vcl::qt {

class SessionEnd final : public QObject {
 public:
  // Watches from now on; `events` hears of the end on the GUI thread.
  explicit SessionEnd(driver::PlatformEvents& events);
  ~SessionEnd() override;
  SessionEnd(const SessionEnd&) = delete;
  SessionEnd& operator=(const SessionEnd&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SignalArrived();
  void Announce();

  driver::PlatformEvents& events_;
  // The process's signal socket: the handler writes into [0], the loop
  // reads [1]. Never closed.
  int pipe_[2] = {-1, -1};
  // The handlers the watch replaced, put back when it ends.
  static constexpr int kSignals[] = {SIGTERM, SIGHUP};
  struct sigaction previous_[std::size(kSignals)] = {};
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace vcl::qt
