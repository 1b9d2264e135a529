/*
 * Converts text between UTF-8 and UTF-16 in two passes, one to measure and one to fill; window
 * texts are read as UTF-16 and leave as UTF-8.
 */
#include "vcl/win32/text.h"

namespace vcl::win32 {

std::wstring Wide(std::string_view text) {
  // The API fails on a length of zero, so empty text returns early.
  if (text.empty()) return {};
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length);
  return result;
}

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length, nullptr,
                        nullptr);
  return result;
}

std::string WindowText(HWND hwnd) {
  if (hwnd == nullptr) return {};
  // One more for the terminator GetWindowTextW writes: "OK" needs 3, copies 2 and is cut to 2.
  std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
  const int copied = ::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return Utf8(text);
}

}  // namespace vcl::win32
