#include "vcl/qt/session_end.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "vcl/qt/upcall.h"

namespace vcl::qt {
namespace {


// A signal handler may do next to nothing: it writes one byte into a socket
// that the event loop watches, and the rest happens on the GUI thread. The
// handler may run on any thread, so the descriptor it writes to is an
// atomic that needs no lock.
std::atomic<int> g_writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read inside a signal handler");

extern "C" void OnTerminationSignal(int signal) {
  const int saved = errno;
  const char byte = static_cast<char>(signal);
  if (const int fd = g_writeEnd.load(std::memory_order_relaxed); fd >= 0) {
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
  }
  errno = saved;
}

// The socket pair lives as long as the process: a signal that arrives
// while the watch is being taken down, or after, still writes into it
// (nobody reads it then), never into a closed descriptor or one the
// program has since opened for something else.
bool SignalSocket(int (&ends)[2]) {
  static int pair[2] = {-1, -1};
  if (pair[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0) {
    pair[0] = pair[1] = -1;
    return false;
  }
  ends[0] = pair[0];
  ends[1] = pair[1];
  g_writeEnd.store(pair[0]);
  return true;
}

void Drain(int readEnd) {
  char bytes[64];
  while (::read(readEnd, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

SessionEnd::SessionEnd(driver::PlatformEvents& events) : events_(events) {
  if (SignalSocket(pipe_)) {
    // Signals that came while nobody watched belong to no one.
    Drain(pipe_[1]);
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[1], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { SignalArrived(); });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &previous_[i]);
  }

  // The session manager's "die" reaches the application as a Quit event.
  // Nothing else of ours quits that way: the loop ends through the core.
  qApp->installEventFilter(this);
  auto keepNothing = [](QSessionManager& manager) {
    // The program keeps no state worth restoring at the next log-in.
    manager.setRestartHint(QSessionManager::RestartNever);
  };
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, this, keepNothing);
  QObject::connect(qApp, &QGuiApplication::saveStateRequest, this, keepNothing);
}

SessionEnd::~SessionEnd() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
  if (pipe_[0] >= 0) {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
    notifier_.reset();
  }
}

bool SessionEnd::eventFilter(QObject* watched, QEvent* event) {
  if (watched == qApp && event->type() == QEvent::Quit) {
    Announce();
    return true;
  }
  return false;
}

void SessionEnd::SignalArrived() {
  Drain(pipe_[1]);
  Announce();
}

// A signal and the session manager's "die" are the end itself, with no
// question before: both phases are asked here, one after the other. A
// program that objects in the first goes on running.
void SessionEnd::Announce() {
  UpcallFrom scope(nullptr);
  if (events_.NativeQueryEndSession()) events_.NativeEndSession();
}

}  // namespace vcl::qt
