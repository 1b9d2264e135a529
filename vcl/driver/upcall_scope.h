#pragma once
// How many calls from the native side up into the core are running right
// now. The program may destroy a window or a control from inside one (the
// quit button ends the program from inside its own click) while the native
// side still runs that very window's handler below it; a backend asks here
// whether it must put such a destruction off until the call has returned.
namespace vcl::driver {

class UpcallScope {
 public:
  UpcallScope() { ++depth_; }
  ~UpcallScope() { --depth_; }
  UpcallScope(const UpcallScope&) = delete;
  UpcallScope& operator=(const UpcallScope&) = delete;
  static bool Active() { return depth_ > 0; }

 private:
  static inline int depth_ = 0;
};

}  // namespace vcl::driver
