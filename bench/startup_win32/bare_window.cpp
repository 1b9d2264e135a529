// The yardstick for min_max's start-up on Windows: the same window with the
// same ten controls, written plainly against the Win32 API with nothing in
// between (no platform layer, no stored layout, no number list). Everything
// a person sees, and every native window made for it, is what min_max makes
// at 96 dpi: the task-bar button, which shows the program's title and not
// the window's, and so is a window of its own that owns the main one (no
// size, in the middle of the screen's free area, shown just before it),
// the title, the frame and its styles, the outer rectangle, each control's
// class, styles, text, place, font (the same LOGFONT: height, weight, face,
// pitch and family), size (a label's measured from its text as min_max
// measures it, and the label made at that size) and z-order (a label just
// before the box it names, the rest in tab order), the edit boxes' text
// limit, the hidden focus cues, and the program's icon resource MAINICON in
// both sizes. So the ratio of the two start-ups is what the platform layer
// adds.
#include <windows.h>

namespace {

HFONT PixelFont(const wchar_t* face, int characterHeight, BYTE pitchAndFamily) {
  // A negative height asks for the character height without internal leading.
  return CreateFontW(-characterHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitchAndFamily, face);
}

HWND Place(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle, int left,
           int top, int width, int height, HFONT font) {
  HWND control = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, left,
                                 top, width, height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

// Labels are sized to their text, as min_max's are, measured as min_max
// measures them: in a memory device context with a bitmap of 32-bit colour,
// the width of the text and the height of the font's line.
HDC MeasuringDC() {
  static HDC dc = nullptr;
  if (dc != nullptr) return dc;
  dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 1;
  info.bmiHeader.biHeight = 1;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  if (HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0); bitmap != nullptr)
    SelectObject(dc, bitmap);
  return dc;
}

HWND Label(HWND parent, const wchar_t* text, int left, int top, HFONT font) {
  HDC dc = MeasuringDC();
  const HGDIOBJ previous = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32W(dc, text, lstrlenW(text), &extent);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  return Place(parent, L"STATIC", text, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, left, top, extent.cx, metrics.tmHeight,
               font);
}

HWND Edit(HWND parent, int left, int top, HFONT font) {
  HWND edit = Place(parent, L"EDIT", L"", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, left, top, 73,
                    21, font);
  // As long a text as the box can take (the system's default is 32767).
  SendMessageW(edit, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
  return edit;
}

HWND Button(HWND parent, const wchar_t* text, int top, HFONT font) {
  return Place(parent, L"BUTTON", text, WS_TABSTOP | BS_PUSHBUTTON, 0, 176, top, 113, 25, font);
}

HICON ProgramIcon(HINSTANCE instance, int sizeMetric) {
  const int size = GetSystemMetrics(sizeMetric);
  return static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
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
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = ProgramIcon(instance, SM_CXICON);
  windowClass.hIconSm = ProgramIcon(instance, SM_CXSMICON);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"BareForm1";
  RegisterClassExW(&windowClass);

  WNDCLASSEXW buttonClass = windowClass;
  buttonClass.style = 0;
  buttonClass.lpfnWndProc = DefWindowProcW;
  buttonClass.hCursor = nullptr;
  buttonClass.hbrBackground = nullptr;
  buttonClass.lpszClassName = L"BareApplication";
  RegisterClassExW(&buttonClass);
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  HWND button = CreateWindowExW(0, L"BareApplication", L"min_max",
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS,
                                area.left + (area.right - area.left) / 2, area.top + (area.bottom - area.top) / 2, 0,
                                0, nullptr, nullptr, instance, nullptr);

  HWND window = CreateWindowExW(0, L"BareForm1", L"Form1", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 71, 186, 400, 235,
                                button, nullptr, instance, nullptr);
  // The focus cues stay hidden until the keyboard moves the focus.
  SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);

  HFONT windowFont = PixelFont(L"MS Sans Serif", 11, VARIABLE_PITCH | FF_SWISS);
  HFONT heading = PixelFont(L"Times New Roman", 19, VARIABLE_PITCH | FF_ROMAN);
  HFONT caption = PixelFont(L"Times New Roman", 16, VARIABLE_PITCH | FF_ROMAN);
  Label(window, L"Wyznaczanie minimum, maksimum oraz sredniej n", 8, 8, heading);
  // Each label just before the box it names (the system names a box after
  // the static text before it); the boxes and buttons in tab order, which
  // the dialog manager's Tab follows.
  Label(window, L"Minimum", 16, 48, caption);
  edit1 = Edit(window, 88, 48, windowFont);
  Label(window, L"Maksimum", 16, 96, caption);
  Edit(window, 88, 96, windowFont);
  Label(window, L"Srednia", 16, 144, caption);
  Edit(window, 88, 144, windowFont);
  Button(window, L"Wprowadz dane", 64, windowFont);
  quit = Button(window, L"Koniec", 128, windowFont);
  Button(window, L"Oblicz", 96, windowFont);

  SetWindowPos(button, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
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
