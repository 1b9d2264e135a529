// Sends a person's input through XTEST in one batch: every event is queued
// first and the batch goes to the X server in one flush, with no pause
// anywhere, as a fast typist (or a busy machine that delivers late) would
// make the program see it. Keys are given by what the active keyboard
// layout (or another group's) makes of them, and are pressed as the
// physical keys that give them there.
//
// Usage: xtest_batch [--group G] action...
//   --group G          look keys up in XKB group G (0: the first layout)
//                      instead of the group that is active
//   lock:G             make group G the active one (before the batch,
//                      wherever it is given) and wait until it is
//   move:WINDOW,X,Y    the pointer to X, Y in WINDOW's client area
//   click              press and release the left button
//   key:NAME           press and release the key that gives the keysym
//                      NAME (xev's names: minus, 1, Return, space,
//                      agrave), with Shift where the layout needs it
//   pause:MS           send what came before and wait MS milliseconds
//                      (a person's gap between two keys; no batch then)
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "xtest_batch: %s\n", why.c_str());
  std::exit(2);
}

int ActiveGroup(Display* display) {
  XkbStateRec state;
  if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) Fail("cannot read the keyboard's state");
  return state.group;
}

// The physical key (and whether it needs Shift) that gives `sym` in `group`.
struct PhysicalKey {
  KeyCode code = 0;
  bool shift = false;
};

PhysicalKey Find(Display* display, KeySym sym, int group) {
  int min = 0, max = 0;
  XDisplayKeycodes(display, &min, &max);
  for (int level = 0; level < 2; ++level) {
    for (int code = min; code <= max; ++code) {
      const auto key = static_cast<KeyCode>(code);
      if (XkbKeycodeToKeysym(display, key, group, level) == sym) return {key, level == 1};
      // A key with symbols in the first group only (Return, Escape) gives
      // them in every group.
      if (group > 0 && XkbKeycodeToKeysym(display, key, group, 0) == NoSymbol &&
          XkbKeycodeToKeysym(display, key, 0, level) == sym)
        return {key, level == 1};
    }
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) Fail("cannot open the display");
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) Fail("the X server has no XTEST");
  int xkbMajor = XkbMajorVersion, xkbMinor = XkbMinorVersion;
  if (!XkbQueryExtension(display, nullptr, nullptr, nullptr, &xkbMajor, &xkbMinor)) Fail("the X server has no XKB");

  int group = -1;
  std::vector<std::string> actions;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--group" && i + 1 < argc) {
      group = std::atoi(argv[++i]);
    } else {
      actions.push_back(arg);
    }
  }

  // Everything that needs an answer from the server first (the group, the
  // layout's keys, where a window is); a round trip among the events would
  // send the first of them on their own.
  struct Event {
    enum { Motion, Button, Key, Pause } kind;
    int x = 0, y = 0;
    KeyCode code = 0;
    bool shift = false;
  };
  std::vector<Event> batch;
  for (const std::string& action : actions) {
    if (action.rfind("lock:", 0) == 0) {
      const int wanted = std::atoi(action.c_str() + 5);
      XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(wanted));
      XSync(display, False);
      for (int tries = 0; ActiveGroup(display) != wanted; ++tries) {
        if (tries > 200) Fail("the group did not change");
        XSync(display, False);
      }
    } else if (action.rfind("move:", 0) == 0) {
      // The id as xdotool or xwininfo prints it, in decimal or in hex.
      long window = 0;
      int x = 0, y = 0;
      if (std::sscanf(action.c_str() + 5, "%li,%d,%d", &window, &x, &y) != 3) Fail("bad " + action);
      int rootX = 0, rootY = 0;
      Window child;
      if (!XTranslateCoordinates(display, static_cast<Window>(window), DefaultRootWindow(display), x, y, &rootX, &rootY,
                                 &child))
        Fail("no such window in " + action);
      batch.push_back({Event::Motion, rootX, rootY});
    } else if (action == "click") {
      batch.push_back({Event::Button});
    } else if (action.rfind("pause:", 0) == 0) {
      batch.push_back({Event::Pause, std::atoi(action.c_str() + 6)});
    } else if (action.rfind("key:", 0) == 0) {
      const KeySym sym = XStringToKeysym(action.c_str() + 4);
      if (sym == NoSymbol) Fail("no keysym " + action.substr(4));
      const PhysicalKey key = Find(display, sym, group >= 0 ? group : ActiveGroup(display));
      if (key.code == 0) Fail("no key gives " + action.substr(4) + " in that layout");
      batch.push_back({Event::Key, 0, 0, key.code, key.shift});
    } else {
      Fail("unknown action " + action);
    }
  }

  const KeyCode shiftKey = XKeysymToKeycode(display, XK_Shift_L);
  for (const Event& e : batch) {
    switch (e.kind) {
      case Event::Motion: XTestFakeMotionEvent(display, -1, e.x, e.y, CurrentTime); break;
      case Event::Button:
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        break;
      case Event::Key:
        if (e.shift) XTestFakeKeyEvent(display, shiftKey, True, CurrentTime);
        XTestFakeKeyEvent(display, e.code, True, CurrentTime);
        XTestFakeKeyEvent(display, e.code, False, CurrentTime);
        if (e.shift) XTestFakeKeyEvent(display, shiftKey, False, CurrentTime);
        break;
      case Event::Pause:
        XSync(display, False);
        usleep(static_cast<useconds_t>(e.x) * 1000);
        break;
    }
  }
  // The whole batch at once.
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
