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

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  int runs = 30;
  int warmup = 3;
  std::string title = "Form1";
  double timeoutSeconds = 20;
  std::vector<std::string> programs;
};

struct Sample {
  double milliseconds;
  long rssKiB;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "bench_startup: %s\n", message.c_str());
  std::exit(2);
}

long VmRssKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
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
    sample = Sample{std::chrono::duration<double, std::milli>(when - started).count(), rss};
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
    std::fprintf(stderr, "bench_startup: %s %s\n", BaseName(program).c_str(),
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

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  // Nearest rank.
  const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(values.size())));
  return values[std::max<size_t>(rank, 1) - 1];
}

struct Summary {
  double timeMedian, timeP90, rssMedian, rssP90;  // ms, MiB
};

Summary Summarize(const std::vector<Sample>& samples) {
  std::vector<double> times, rss;
  for (const Sample& s : samples) {
    times.push_back(s.milliseconds);
    rss.push_back(static_cast<double>(s.rssKiB) / 1024.0);
  }
  return {Percentile(times, 0.5), Percentile(times, 0.9), Percentile(rss, 0.5), Percentile(rss, 0.9)};
}

Options Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Fail(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--runs") {
      options.runs = std::stoi(value());
    } else if (arg == "--warmup") {
      options.warmup = std::stoi(value());
    } else if (arg == "--title") {
      options.title = value();
    } else if (arg == "--timeout") {
      options.timeoutSeconds = std::stod(value());
    } else if (arg.rfind("--", 0) == 0) {
      Fail("unknown option " + arg);
    } else {
      options.programs.push_back(arg);
    }
  }
  if (options.programs.size() < 2 || options.runs < 1 || options.warmup < 0) {
    Fail("usage: bench_startup [--runs N] [--warmup K] [--title TITLE] [--timeout S] PROGRAM... YARDSTICK");
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  XServer x;
  const size_t count = options.programs.size();

  // Warm-up runs fill the page cache and the font caches for every program.
  for (int i = 0; i < options.warmup; ++i) {
    for (const auto& program : options.programs) {
      if (!RunOnce(x, program, options)) return 1;
    }
  }

  // Rounds alternate the order, so a drift of the machine over the run
  // falls on every program alike.
  std::vector<std::vector<Sample>> samples(count);
  for (int round = 0; round < options.runs; ++round) {
    for (size_t k = 0; k < count; ++k) {
      const size_t p = round % 2 == 0 ? k : count - 1 - k;
      auto sample = RunOnce(x, options.programs[p], options);
      if (!sample) return 1;
      samples[p].push_back(*sample);
    }
  }

  std::printf("Start-up until the window \"%s\" is mapped; resident memory (VmRSS) at that moment.\n",
              options.title.c_str());
  std::printf("%d runs of each program, alternating, after %d warm-up runs each.\n\n", options.runs,
              options.warmup);
  std::printf("%-22s %12s %12s %14s %14s\n", "program", "time median", "time p90", "RSS median", "RSS p90");
  std::vector<Summary> summaries;
  for (size_t p = 0; p < count; ++p) {
    summaries.push_back(Summarize(samples[p]));
    const Summary& s = summaries.back();
    std::printf("%-22s %9.1f ms %9.1f ms %10.2f MiB %10.2f MiB\n", BaseName(options.programs[p]).c_str(),
                s.timeMedian, s.timeP90, s.rssMedian, s.rssP90);
  }
  const Summary& yard = summaries.back();
  const std::string yardName = BaseName(options.programs.back());
  std::printf("\n");
  for (size_t p = 0; p + 1 < count; ++p) {
    const Summary& s = summaries[p];
    const double ratios[] = {s.timeMedian / yard.timeMedian, s.timeP90 / yard.timeP90,
                             s.rssMedian / yard.rssMedian, s.rssP90 / yard.rssP90};
    std::printf("%s / %s: time median %.3f, time p90 %.3f, RSS median %.3f, RSS p90 %.3f\n",
                BaseName(options.programs[p]).c_str(), yardName.c_str(), ratios[0], ratios[1], ratios[2],
                ratios[3]);
    const bool timeWithin = ratios[0] <= 1.05 && ratios[1] <= 1.05;
    const bool rssWithin = ratios[2] <= 1.05 && ratios[3] <= 1.05;
    std::printf("within 5 %% of %s: time %s, memory %s\n", yardName.c_str(), timeWithin ? "yes" : "NO",
                rssWithin ? "yes" : "NO");
  }
  return 0;
}
