// Destroys a window of another client, as a misbehaving program or a
// window manager's "destroy" could: XDestroyWindow without asking.
// Usage: destroy_window <window id> (decimal or 0x hex).
#include <cstdio>
#include <cstdlib>
#include <xcb/xcb.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <window id>\n", argv[0]);
    return 2;
  }
  const xcb_window_t window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "%s: cannot connect to the display\n", argv[0]);
    return 1;
  }
  xcb_generic_error_t* error = xcb_request_check(c, xcb_destroy_window_checked(c, window));
  if (error != nullptr) {
    std::fprintf(stderr, "%s: window %s could not be destroyed (X error %d)\n", argv[0], argv[1], error->error_code);
    std::free(error);
    xcb_disconnect(c);
    return 1;
  }
  xcb_disconnect(c);
  return 0;
}
