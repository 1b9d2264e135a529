// A gate on a Wayland client's requests, for tests. Loaded into the client
// with LD_PRELOAD, it lets the requests through as they come until the test
// arms it; then the first batch of requests that destroys a wl_surface
// waits until the test opens the gate. Meanwhile the compositor still takes
// that surface for a live one with the keyboard and goes on sending it
// keys, as it does in the instant between a client's destroying a surface
// and the compositor's reading of it: the gate holds that instant open.
//
// MIN_MAX_REQUEST_GATE=<folder> names the folder the test works it by:
//   <folder>/armed  made by the test: the next surface destroy waits
//   <folder>/held   made here once a batch waits (armed is gone then)
//   <folder>/open   a FIFO the test made: the batch goes once the test has
//                   opened it for writing
// Without the variable nothing waits.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What the gate knows of the client's objects, by id (libwayland hands
// out client ids from 1 up and reuses freed ones).
enum class Kind : unsigned char { kOther, kRegistry, kCompositor, kSurface };
std::vector<Kind> kinds;

Kind KindOf(std::uint32_t id) { return id < kinds.size() ? kinds[id] : Kind::kOther; }
void SetKind(std::uint32_t id, Kind kind) {
  if (id >= 1u << 20) return;  // a compositor's id; never one of these
  if (id >= kinds.size()) kinds.resize(id + 1, Kind::kOther);
  kinds[id] = kind;
}

std::uint32_t Word(const unsigned char* at) {
  std::uint32_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

bool IsWaylandSocket(int fd) {
  sockaddr_un peer{};
  socklen_t length = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sun_family != AF_UNIX) return false;
  const char* name = std::strrchr(peer.sun_path, '/');
  return std::strncmp(name != nullptr ? name + 1 : peer.sun_path, "wayland-", 8) == 0;
}

// Reads the requests of one batch (whole messages: libwayland sends no
// part of one) and tells whether one of them destroys a wl_surface.
bool DestroysSurface(const std::vector<unsigned char>& bytes) {
  bool destroys = false;
  for (std::size_t at = 0; at + 8 <= bytes.size();) {
    const std::uint32_t id = Word(&bytes[at]), opcode = Word(&bytes[at + 4]) & 0xffff,
                        size = Word(&bytes[at + 4]) >> 16;
    if (size < 8 || at + size > bytes.size()) break;
    const unsigned char* args = &bytes[at + 8];
    const std::size_t argsSize = size - 8;
    if (id == 1 && opcode == 1 && argsSize >= 4) {
      SetKind(Word(args), Kind::kRegistry);  // wl_display.get_registry(new id)
    } else if (KindOf(id) == Kind::kRegistry && opcode == 0 && argsSize >= 8) {
      // wl_registry.bind(name, interface, version, new id)
      const std::uint32_t textSize = Word(args + 4);
      const std::size_t padded = (textSize + 3u) & ~std::size_t{3};
      if (8 + padded + 8 <= argsSize && textSize > 0 &&
          std::strncmp(reinterpret_cast<const char*>(args + 8), "wl_compositor", textSize) == 0)
        SetKind(Word(args + 8 + padded + 4), Kind::kCompositor);
    } else if (KindOf(id) == Kind::kCompositor && opcode == 0 && argsSize >= 4) {
      SetKind(Word(args), Kind::kSurface);  // wl_compositor.create_surface(new id)
    } else if (KindOf(id) == Kind::kSurface && opcode == 0) {
      SetKind(id, Kind::kOther);  // wl_surface.destroy()
      destroys = true;
    }
    at += size;
  }
  return destroys;
}

void WaitAtGate(const std::string& folder) {
  if (unlink((folder + "/armed").c_str()) != 0) return;
  if (const int mark = open((folder + "/held").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644); mark >= 0) close(mark);
  // Opening a FIFO for reading waits for its writer.
  if (const int gate = open((folder + "/open").c_str(), O_RDONLY | O_CLOEXEC); gate >= 0) close(gate);
}

}  // namespace

extern "C" ssize_t sendmsg(int fd, const msghdr* message, int flags) {
  using Send = ssize_t (*)(int, const msghdr*, int);
  static const Send real = reinterpret_cast<Send>(dlsym(RTLD_NEXT, "sendmsg"));
  static int waylandFd = -1;
  const char* folder = std::getenv("MIN_MAX_REQUEST_GATE");
  if (folder != nullptr && waylandFd < 0 && IsWaylandSocket(fd)) waylandFd = fd;
  if (folder != nullptr && fd == waylandFd) {
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i < message->msg_iovlen; i++) {
      const auto* part = static_cast<const unsigned char*>(message->msg_iov[i].iov_base);
      bytes.insert(bytes.end(), part, part + message->msg_iov[i].iov_len);
    }
    if (DestroysSurface(bytes)) WaitAtGate(folder);
  }
  return real(fd, message, flags);
}
