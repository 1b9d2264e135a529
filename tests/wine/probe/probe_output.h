#pragma once
// Output of the probe: UTF-8 lines on standard output, with the texts of
// windows escaped so that each fact stays on one line (\n, \r, \t, \\).
#include <windows.h>

#include <string>

namespace probe {

std::string Utf8(const std::wstring& text);
std::wstring Wide(const char* text);
// The text with line breaks, tabs and backslashes written as escapes.
std::string Escaped(const std::wstring& text);
// A window handle as the probe prints it and reads it back: 0x and hex digits.
std::string HandleText(HWND window);
HWND HandleFrom(const char* text);

void Print(const std::string& line);  // one line, newline added
void PrintError(const std::string& line);

}  // namespace probe
