#pragma once
// The program's texts are UTF-8; the Win32 API takes UTF-16.
#include <windows.h>

#include <string>
#include <string_view>

namespace vcl::win32 {

std::wstring Wide(std::string_view text);
std::string Utf8(std::wstring_view text);

// The text of a window (a caption, an edit box's contents).
std::string WindowText(HWND hwnd);

}  // namespace vcl::win32
