// Start-up of a windowed program, as the person who launched it sees it: the
// time from exec until its main window is mapped on the X server, and its
// resident memory at that moment. Runs several programs alternately, many
// times each, and compares each with the last one named (the yardstick).
//
//   bench_startup [--runs N] [--warmup K] [--title TITLE] [--timeout S] PROGRAM... YARDSTICK
//
// Needs an X server in $DISPLAY that nothing else uses meanwhile. Without a
// window manager the program's map shows up as a MapNotify among the root's
// children; with one, the window is reparented into a frame first, so every
// new top-level window is also watched for its own MapNotify.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "startup_bench.h"

namespace {

using Clock = std::chrono::steady_clock;

using startup_bench::Options;
using startup_bench::Sample;

const startup_bench::Wording kWording{"bench_startup", "RSS"};

[[noreturn]] void Fail(const std::string& message) { startup_bench::Fail(kWording, message); }

long VmRssKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

class XServer {
 public:
  XServer() {
    int screen = 0;
    c_ = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(c_)) Fail("cannot connect to the X server in $DISPLAY");
    auto it = xcb_setup_roots_iterator(xcb_get_setup(c_));
    for (int i = 0; i < screen; ++i) xcb_screen_next(&it);
    root_ = it.data->root;
    Watch(root_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    xcb_flush(c_);
  }
  ~XServer() { xcb_disconnect(c_); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  xcb_connection_t* Connection() const { return c_; }
  xcb_window_t Root() const { return root_; }

  void Watch(xcb_window_t window, uint32_t mask) {
    xcb_change_window_attributes(c_, window, XCB_CW_EVENT_MASK, &mask);
  }

  std::string WindowName(xcb_window_t window) {
    auto* reply = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    if (reply == nullptr) return {};
    std::string name(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return name;
  }

  bool Viewable(xcb_window_t window) {
    auto* reply = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
    const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
  }

  // Waits for the next event until the deadline; nothing when it passed.
  std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> NextEvent(Clock::time_point deadline) {
    using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;
    for (;;) {
      if (auto* event = xcb_poll_for_event(c_)) return Event(event, &std::free);
      if (xcb_connection_has_error(c_)) Fail("lost the X server");
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return Event(nullptr, &std::free);
      pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
      ::poll(&fd, 1, static_cast<int>(std::min<long long>(left, 50)));
    }
  }

  void Drain() {
    xcb_flush(c_);
    while (auto* event = xcb_poll_for_event(c_)) std::free(event);
  }

 private:
  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = 0;
};

pid_t Launch(const std::string& program) {
  const pid_t pid = ::fork();
  if (pid < 0) Fail("fork failed");
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    ::execv(program.c_str(), argv);
    ::_exit(127);
  }
  return pid;
}

bool Exited(pid_t pid) {
  int status = 0;
  return ::waitpid(pid, &status, WNOHANG) == pid;
}

std::optional<Sample> RunOnce(XServer& x, const std::string& program, const Options& options) {
  x.Drain();
  const auto started = Clock::now();
  const pid_t pid = Launch(program);
  const auto deadline = started + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(options.timeoutSeconds));
  std::optional<Sample> sample;
  xcb_window_t mapped = 0;
  bool exited = false;

  auto measure = [&](xcb_window_t window, Clock::time_point when) {
    const long rss = VmRssKiB(pid);
    if (x.WindowName(window) != options.title) return;
    mapped = window;
    sample = Sample{std::chrono::duration<double, std::milli>(when - started).count(),
                    static_cast<double>(rss) / 1024.0};
  };

  while (!sample) {
    auto event = x.NextEvent(deadline);
    const auto now = Clock::now();
    if (!event) break;
    switch (event->response_type & 0x7f) {
      case XCB_CREATE_NOTIFY: {
        auto* create = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
        if (create->parent != x.Root()) break;
        // Under a window manager the map of a reparented window is seen only
        // by those who watch the window itself.
        x.Watch(create->window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        xcb_flush(x.Connection());
        if (x.Viewable(create->window)) measure(create->window, Clock::now());
        break;
      }
      case XCB_MAP_NOTIFY:
        measure(reinterpret_cast<xcb_map_notify_event_t*>(event.get())->window, now);
        break;
      default:
        break;
    }
    if (!sample && Exited(pid)) {
      exited = true;
      break;
    }
  }

  if (!exited) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  if (!sample) {
    std::fprintf(stderr, "bench_startup: %s %s\n", startup_bench::BaseName(program).c_str(),
                 exited ? "ended before its window was mapped" : "mapped no window in time");
    return std::nullopt;
  }
  // The next run starts once the server has taken this one's windows away.
  const auto gone = Clock::now() + std::chrono::seconds(5);
  while (auto event = x.NextEvent(gone)) {
    if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
        reinterpret_cast<xcb_destroy_notify_event_t*>(event.get())->window == mapped) {
      break;
    }
  }
  return sample;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = startup_bench::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), kWording);
  XServer x;
  const std::string headline =
      "Start-up until the window \"" + options.title + "\" is mapped; resident memory (VmRSS) at that moment.";
  return startup_bench::MeasureAndReport(options, kWording, headline,
                                         [&](const std::string& program) { return RunOnce(x, program, options); });
}
