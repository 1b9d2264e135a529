// The yardstick for min_max's start-up on Windows: the same window with the
// same ten controls, written plainly against the Win32 API with nothing in
// between (no platform layer, no stored layout, no number list, no hidden
// application window). What a person sees is the same: title, outer
// rectangle, texts, positions, fonts by the same face names, and the
// program's icon resource MAINICON.
#include <windows.h>

namespace {

HFONT PixelFont(const wchar_t* face, int characterHeight) {
  // A negative height asks for the character height without internal leading.
  return CreateFontW(-characterHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

HWND Place(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle, int left,
           int top, int width, int height, HFONT font) {
  HWND control = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, left, top, width, height,
                                 parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

HWND edit1 = nullptr;
HWND quit = nullptr;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(edit1);
      return 0;
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lParam) == quit && HIWORD(wParam) == BN_CLICKED) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, L"MAINICON");
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"BareForm1";
  RegisterClassExW(&windowClass);

  HWND window = CreateWindowExW(0, L"BareForm1", L"Form1", WS_OVERLAPPEDWINDOW, 71, 186, 400, 235, nullptr, nullptr,
                                instance, nullptr);

  HFONT windowFont = PixelFont(L"MS Sans Serif", 11);
  HFONT heading = PixelFont(L"Times New Roman", 19);
  HFONT caption = PixelFont(L"Times New Roman", 16);
  Place(window, L"STATIC", L"Wyznaczanie minimum, maksimum oraz sredniej n", SS_LEFT, 0, 8, 8, 374, 21, heading);
  Place(window, L"STATIC", L"Minimum", SS_LEFT, 0, 16, 48, 56, 19, caption);
  Place(window, L"STATIC", L"Maksimum", SS_LEFT, 0, 16, 96, 67, 19, caption);
  Place(window, L"STATIC", L"Srednia", SS_LEFT, 0, 16, 144, 46, 19, caption);
  // Created in tab order, which the dialog manager's Tab follows.
  const DWORD editStyle = WS_TABSTOP | ES_AUTOHSCROLL;
  edit1 = Place(window, L"EDIT", L"", editStyle, WS_EX_CLIENTEDGE, 88, 48, 73, 21, windowFont);
  Place(window, L"EDIT", L"", editStyle, WS_EX_CLIENTEDGE, 88, 96, 73, 21, windowFont);
  Place(window, L"EDIT", L"", editStyle, WS_EX_CLIENTEDGE, 88, 144, 73, 21, windowFont);
  Place(window, L"BUTTON", L"Wprowadz dane", WS_TABSTOP | BS_PUSHBUTTON, 0, 176, 64, 113, 25, windowFont);
  quit = Place(window, L"BUTTON", L"Koniec", WS_TABSTOP | BS_PUSHBUTTON, 0, 176, 128, 113, 25, windowFont);
  Place(window, L"BUTTON", L"Oblicz", WS_TABSTOP | BS_PUSHBUTTON, 0, 176, 96, 113, 25, windowFont);

  ShowWindow(window, show);
  UpdateWindow(window);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DeleteObject(windowFont);
  DeleteObject(heading);
  DeleteObject(caption);
  return 0;
}
