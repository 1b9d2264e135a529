// What a program sees of the Windows stand-in that tests/wine/lib sets up,
// for stand_in_test.sh to hold against Windows' own figures.
//
//   stand_in_facts fonts          one line per face asked for:
//                                 <asked> -> <face got>|<tmHeight>|<tmAveCharWidth>|<sample width>
//   stand_in_facts dpi            the screen's pixels per inch
//   stand_in_facts window MS      shows a window "stand-in" at 71,186 400x235 for
//                                 MS milliseconds, printing its GetWindowRect
//   stand_in_facts exit N         ends with exit code N
//   stand_in_facts hang           never ends by itself
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

const wchar_t kSample[] = L"Wprowadz dane";

void PrintFont(HDC dc, const wchar_t* face, int height, BYTE family) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfPitchAndFamily = family;
  std::wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  HFONT handle = CreateFontIndirectW(&font);
  HGDIOBJ previous = SelectObject(dc, handle);
  wchar_t got[LF_FACESIZE] = L"";
  GetTextFaceW(dc, LF_FACESIZE, got);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SIZE extent{};
  GetTextExtentPoint32W(dc, kSample, static_cast<int>(std::wcslen(kSample)), &extent);
  std::printf("%ls %d -> %ls|%ld|%ld|%ld\n", face, height, got, metrics.tmHeight, metrics.tmAveCharWidth,
              extent.cx);
  SelectObject(dc, previous);
  DeleteObject(handle);
}

int Fonts() {
  HDC dc = GetDC(nullptr);
  PrintFont(dc, L"MS Sans Serif", -11, FF_SWISS);  // 8 pt at 96 dpi: the dialogs' face
  PrintFont(dc, L"Tahoma", -11, FF_SWISS);
  PrintFont(dc, L"Times New Roman", -16, FF_ROMAN);
  PrintFont(dc, L"Liberation Serif", -16, FF_ROMAN);
  PrintFont(dc, L"Arial", -16, FF_SWISS);
  PrintFont(dc, L"Liberation Sans", -16, FF_SWISS);
  ReleaseDC(nullptr, dc);
  return 0;
}

int Dpi() {
  HDC dc = GetDC(nullptr);
  std::printf("%d\n", GetDeviceCaps(dc, LOGPIXELSY));
  ReleaseDC(nullptr, dc);
  return 0;
}

int Window(DWORD milliseconds) {
  HWND window = CreateWindowExW(0, L"STATIC", L"stand-in", WS_OVERLAPPEDWINDOW, 71, 186, 400, 235, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) return 3;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  RECT rect{};
  GetWindowRect(window, &rect);
  std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  std::fflush(stdout);
  const DWORD end = GetTickCount() + milliseconds;
  while (GetTickCount() < end) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  DestroyWindow(window);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Aware of the density, as the program is: one that is not would be told
  // 96 dots per inch, whatever the stand-in sets.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  if (argc == 2 && std::strcmp(argv[1], "fonts") == 0) return Fonts();
  if (argc == 2 && std::strcmp(argv[1], "dpi") == 0) return Dpi();
  if (argc == 3 && std::strcmp(argv[1], "window") == 0) return Window(std::strtoul(argv[2], nullptr, 10));
  if (argc == 3 && std::strcmp(argv[1], "exit") == 0) return std::atoi(argv[2]);
  if (argc == 2 && std::strcmp(argv[1], "hang") == 0) {
    for (;;) Sleep(1000);
  }
  std::fprintf(stderr, "usage: stand_in_facts fonts | dpi | window MS | exit N | hang\n");
  return 2;
}
