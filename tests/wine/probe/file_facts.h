#pragma once
// What the probe reads from a program file rather than a window: the
// version information Explorer's Properties show and the pictures of the
// icon Explorer shows for it, as Windows itself reads them.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace probe {

// The StringFileInfo values of each language block, as "name" and value;
// empty when the file has no version information.
std::vector<std::pair<std::wstring, std::wstring>> VersionStrings(const std::wstring& file);

// An image of an icon resource, as its directory describes it and as
// Windows reads it.
struct IconImage {
  int width = 0, height = 0;  // from the directory entry (256 stored as 0)
  int bitsPerPixel = 0;
  DWORD declaredBytes = 0;  // the image's size as the directory entry gives it
  std::string bytes;        // its RT_ICON resource, every byte of it
  bool loads = false;       // Windows makes an icon of the entry's size from it
  bool chosen = false;      // Windows picks this entry when asked for that size
};

// The images of the file's first icon (the one Explorer shows), in the
// order of its directory; empty when it has none.
std::vector<IconImage> FirstIconImages(const std::wstring& file);

}  // namespace probe
