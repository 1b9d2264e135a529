#include "vcl/win32/accessibility.h"

#include <initguid.h>
#include <objbase.h>
#include <oleacc.h>

#include "vcl/win32/text.h"

namespace vcl::win32 {

namespace {
bool comStarted = false;
IAccPropServices* service = nullptr;

IAccPropServices* Service() {
  if (service == nullptr && comStarted)
    ::CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                       reinterpret_cast<void**>(&service));
  return service;
}
}  // namespace

void StartAccessibility() {
  if (comStarted) return;
  const HRESULT result = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  comStarted = SUCCEEDED(result);
}

void EndAccessibility() {
  if (service != nullptr) {
    service->Release();
    service = nullptr;
  }
  if (comStarted) {
    ::CoUninitialize();
    comStarted = false;
  }
}

bool SetAccessibleName(HWND hwnd, const std::string& name) {
  IAccPropServices* props = Service();
  if (props == nullptr || hwnd == nullptr) return false;
  MSAAPROPID id = PROPID_ACC_NAME;
  if (name.empty()) return SUCCEEDED(props->ClearHwndProps(hwnd, OBJID_CLIENT, CHILDID_SELF, &id, 1));
  const std::wstring wide = Wide(name);
  return SUCCEEDED(props->SetHwndPropStr(hwnd, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME, wide.c_str()));
}

}  // namespace vcl::win32
