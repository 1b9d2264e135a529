#include "vcl/qt/session_end.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "vcl/qt/upcall.h"

namespace vcl::qt {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};

// A signal handler may do next to nothing: it writes one byte into a socket
// that the event loop watches, and the rest happens on the GUI thread.
volatile std::sig_atomic_t g_writeEnd = -1;
struct sigaction g_previous[std::size(kSignals)];

extern "C" void OnTerminationSignal(int signal) {
  const int saved = errno;
  const char byte = static_cast<char>(signal);
  if (g_writeEnd >= 0) {
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
  }
  errno = saved;
}

}  // namespace

SessionEnd::SessionEnd(driver::PlatformEvents& events) : events_(events) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipe_) == 0) {
    g_writeEnd = pipe_[0];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[1], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { SignalArrived(); });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &g_previous[i]);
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
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
    g_writeEnd = -1;
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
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
  char bytes[64];
  while (::read(pipe_[1], bytes, sizeof bytes) > 0) {
  }
  Announce();
}

// A signal and the session manager's "die" are the end itself, with no
// question before: both phases are asked here, one after the other. A
// program that objects in the first goes on running.
void SessionEnd::Announce() {
  UpcallScope scope;
  if (events_.NativeQueryEndSession()) events_.NativeEndSession();
}

}  // namespace vcl::qt
