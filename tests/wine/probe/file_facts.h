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

// The images of the file's first icon (the one Explorer shows), each as
// the bytes of its RT_ICON resource; empty when it has none.
std::vector<std::string> FirstIconImages(const std::wstring& file);

}  // namespace probe
