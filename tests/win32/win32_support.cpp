#include "win32_support.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "vcl/win32/text.h"

namespace win32_test {

namespace {
std::function<void(HWND)> pendingAction;
DWORD modalStarted = 0;
UINT_PTR modalTimer = 0;
bool missed = false;

BOOL CALLBACK FindDialog(HWND hwnd, LPARAM result) {
  if (::IsWindowVisible(hwnd) && ClassOf(hwnd) == "#32770") {
    *reinterpret_cast<HWND*>(result) = hwnd;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK ModalTimer(HWND, UINT, UINT_PTR, DWORD) {
  HWND box = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&box));
  if (box == nullptr) {
    if (::GetTickCount() - modalStarted < 5000) return;
    ::KillTimer(nullptr, modalTimer);
    modalTimer = 0;
    missed = true;
    pendingAction = nullptr;
    return;
  }
  ::KillTimer(nullptr, modalTimer);
  modalTimer = 0;
  auto action = std::move(pendingAction);
  pendingAction = nullptr;
  if (action) action(box);
}
}  // namespace

void Pump(int ms) {
  const DWORD start = ::GetTickCount();
  MSG msg;
  do {
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  } while (static_cast<int>(::GetTickCount() - start) < ms);
}

bool PumpUntil(const std::function<bool()>& done, int ms) {
  const DWORD start = ::GetTickCount();
  while (!done()) {
    if (static_cast<int>(::GetTickCount() - start) >= ms) return false;
    Pump(10);
  }
  return true;
}

void OnNextModal(std::function<void(HWND box)> action) {
  pendingAction = std::move(action);
  modalStarted = ::GetTickCount();
  missed = false;
  modalTimer = ::SetTimer(nullptr, 0, 30, ModalTimer);
}

bool ModalMissed() { return missed; }

void ForgetNextModal() {
  if (modalTimer != 0) ::KillTimer(nullptr, modalTimer);
  modalTimer = 0;
  pendingAction = nullptr;
}

void PostKey(HWND target, UINT vk, bool alt) {
  const UINT scan = ::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
  LPARAM lParam = 1 | (static_cast<LPARAM>(scan) << 16);
  if (alt) lParam |= (1 << 29);
  ::PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lParam);
  ::PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, vk, lParam | (1u << 30) | (1u << 31));
}

std::string ClassOf(HWND hwnd) {
  wchar_t name[256] = {};
  ::GetClassNameW(hwnd, name, 256);
  return vcl::win32::Utf8(name);
}

std::vector<Child> ChildrenOf(HWND parent) {
  std::vector<Child> children;
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[256] = {};
    ::GetClassNameW(child, name, 256);
    children.push_back({child, name, vcl::win32::WindowText(child), ::GetWindowLongPtrW(child, GWL_STYLE),
                        ::GetDlgCtrlID(child)});
  }
  return children;
}

DWORD RunSelf(const std::wstring& arguments, std::string* output, STARTUPINFOW* startup,
              const std::function<void(const PROCESS_INFORMATION&)>& whileRunning) {
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  wchar_t file[MAX_PATH] = {};
  ::GetTempFileNameW(temp, L"mmt", 0, file);
  std::wstring args = arguments;
  if (const auto at = args.find(L"%OUTPUT%"); at != std::wstring::npos) args.replace(at, 8, file);
  std::wstring command = L"\"" + std::wstring(self) + L"\" " + args;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  if (startup != nullptr) si = *startup;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 0xFFFFFFFF;
  if (whileRunning) whileRunning(pi);
  ::WaitForSingleObject(pi.hProcess, 20000);
  DWORD code = 0xFFFFFFFE;
  ::GetExitCodeProcess(pi.hProcess, &code);
  if (code == STILL_ACTIVE) ::TerminateProcess(pi.hProcess, 0xFFFFFFFD);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  if (output != nullptr) {
    std::ifstream in(vcl::win32::Utf8(file), std::ios::binary);
    *output = std::string(std::istreambuf_iterator<char>(in), {});
  }
  ::DeleteFileW(file);
  return code;
}

}  // namespace win32_test
