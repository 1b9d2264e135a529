/*
 * Sets the accessible names of windows through a COM service that is started only when a name is
 * first set or removed for real. Until ClientAsks runs, NameForClients and ForgetName only edit
 * the waiting list; ClientAsks then passes the names of windows that still exist to
 * SetAccessibleName, and later names go there directly. The state is plain globals without locks
 * and COM is started for the calling thread, so the calls belong on one thread, EndAccessibility
 * included.
 */
#include "vcl/win32/accessibility.h"

#include <initguid.h>
#include <objbase.h>
#include <oleacc.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "vcl/win32/text.h"

namespace vcl::win32 {

namespace {
// COM is looked up when first needed: a program that imports ole32 has it
// (and the libraries it brings) loaded and in its working set from the start.
struct Com {
  HMODULE module = nullptr;
  decltype(&::CoInitializeEx) initialize = nullptr;
  decltype(&::CoUninitialize) uninitialize = nullptr;
  decltype(&::CoCreateInstance) createInstance = nullptr;
};

template <class F>
F Function(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

const Com& Ole32() {
  static const Com com = [] {
    Com c;
    c.module = ::LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (c.module == nullptr) return c;
    c.initialize = Function<decltype(c.initialize)>(c.module, "CoInitializeEx");
    c.uninitialize = Function<decltype(c.uninitialize)>(c.module, "CoUninitialize");
    c.createInstance = Function<decltype(c.createInstance)>(c.module, "CoCreateInstance");
    // Callers test the module alone, so one missing function marks the whole set unusable; the
    // static keeps that outcome for good.
    if (c.initialize == nullptr || c.uninitialize == nullptr || c.createInstance == nullptr) c.module = nullptr;
    return c;
  }();
  return com;
}

bool comStarted = false;
bool clientAsked = false;
IAccPropServices* service = nullptr;
// Names given before any client asked, in the order they were given.
std::vector<std::pair<HWND, std::string>> waiting;

IAccPropServices* Service() {
  if (service != nullptr) return service;
  const Com& com = Ole32();
  if (com.module == nullptr) return nullptr;
  // S_FALSE, COM already started on this thread, counts as success too and needs its own
  // CoUninitialize, which comStarted makes EndAccessibility do. After a failure the next call
  // tries again.
  if (!comStarted) comStarted = SUCCEEDED(com.initialize(nullptr, COINIT_APARTMENTTHREADED));
  if (comStarted)
    com.createInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                       reinterpret_cast<void**>(&service));
  return service;
}

auto WaitingFor(HWND hwnd) {
  return std::find_if(waiting.begin(), waiting.end(), [hwnd](const auto& entry) { return entry.first == hwnd; });
}
}  // namespace

void EndAccessibility() {
  waiting.clear();
  clientAsked = false;
  // The service goes before COM, whose shutdown may unload the library its code lives in.
  if (service != nullptr) {
    service->Release();
    service = nullptr;
  }
  if (comStarted) {
    Ole32().uninitialize();
    comStarted = false;
  }
}

bool SetAccessibleName(HWND hwnd, const std::string& name) {
  if (hwnd == nullptr) return false;
  IAccPropServices* props = Service();
  if (props == nullptr) return false;
  MSAAPROPID id = PROPID_ACC_NAME;
  // Clearing, unlike setting an empty text, lets the system's own name show again.
  if (name.empty()) return SUCCEEDED(props->ClearHwndProps(hwnd, OBJID_CLIENT, CHILDID_SELF, &id, 1));
  const std::wstring wide = Wide(name);
  return SUCCEEDED(props->SetHwndPropStr(hwnd, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME, wide.c_str()));
}

void NameForClients(HWND hwnd, const std::string& name) {
  if (hwnd == nullptr) return;
  if (clientAsked) {
    SetAccessibleName(hwnd, name);
    return;
  }
  // Nothing was given yet, so removing a name is forgetting the waiting one.
  const auto entry = WaitingFor(hwnd);
  if (name.empty()) {
    if (entry != waiting.end()) waiting.erase(entry);
  } else if (entry != waiting.end()) {
    // One entry per window: "A" and then "B" leaves only "B", in the first one's place.
    entry->second = name;
  } else {
    waiting.emplace_back(hwnd, name);
  }
}

void ForgetName(HWND hwnd) {
  if (clientAsked) {
    SetAccessibleName(hwnd, "");
  } else if (const auto entry = WaitingFor(hwnd); entry != waiting.end()) {
    waiting.erase(entry);
  }
}

bool ClientHasAskedForTests() { return clientAsked; }

bool NameWaitsForClientForTests(HWND hwnd) { return WaitingFor(hwnd) != waiting.end(); }

void ClientAsks() {
  if (clientAsked) return;
  // Set before the loop, so that a name given meanwhile is set at once and not left in a list that
  // is not gone through again.
  clientAsked = true;
  std::vector<std::pair<HWND, std::string>> names;
  names.swap(waiting);
  for (const auto& [hwnd, name] : names)
    if (::IsWindow(hwnd)) SetAccessibleName(hwnd, name);
}

}  // namespace vcl::win32
