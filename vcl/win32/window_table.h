#pragma once
// Which object of the program a native window stands for, kept in the
// process rather than in the window: under Wine, setting a window's own
// data (GWLP_USERDATA, a property) is a round trip to its server, and the
// lookup comes with every message the window gets.
#include <windows.h>

#include <unordered_map>

namespace vcl::win32 {

template <class T>
class WindowTable {
 public:
  static void Add(HWND hwnd, T* object) { Entries()[hwnd] = object; }
  static void Remove(HWND hwnd) { Entries().erase(hwnd); }
  // Null for a window of no object of this kind (or none any more).
  static T* Find(HWND hwnd) {
    const auto& entries = Entries();
    const auto it = entries.find(hwnd);
    return it != entries.end() ? it->second : nullptr;
  }

 private:
  static std::unordered_map<HWND, T*>& Entries() {
    static std::unordered_map<HWND, T*> entries;
    return entries;
  }
};

}  // namespace vcl::win32
