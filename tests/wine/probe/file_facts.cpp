#include "file_facts.h"

namespace probe {

std::vector<std::pair<std::wstring, std::wstring>> VersionStrings(const std::wstring& file) {
  std::vector<std::pair<std::wstring, std::wstring>> values;
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return values;
  std::vector<BYTE> data(size);
  if (!::GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return values;
  struct Translation {
    WORD language, codePage;
  };
  Translation* translations = nullptr;
  UINT bytes = 0;
  if (!::VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                        &bytes)) {
    return values;
  }
  // The names Explorer's Details tab shows, and those the program files name themselves by.
  static const wchar_t* const kNames[] = {L"CompanyName",     L"FileDescription", L"FileVersion",
                                          L"InternalName",    L"LegalCopyright",  L"OriginalFilename",
                                          L"ProductName",     L"ProductVersion"};
  // The blocks the strings are in, language and code page ("041504b0"), a space between.
  std::wstring blocks;
  for (UINT i = 0; i < bytes / sizeof(Translation); ++i) {
    wchar_t block[16];
    swprintf(block, 16, L"%04x%04x", translations[i].language, translations[i].codePage);
    blocks += (i > 0 ? L" " : L"") + std::wstring(block);
  }
  values.emplace_back(L"Translation", blocks);
  for (UINT i = 0; i < bytes / sizeof(Translation); ++i) {
    for (const wchar_t* name : kNames) {
      wchar_t path[96];
      swprintf(path, 96, L"\\StringFileInfo\\%04x%04x\\%ls", translations[i].language, translations[i].codePage,
               name);
      wchar_t* value = nullptr;
      UINT length = 0;
      if (::VerQueryValueW(data.data(), path, reinterpret_cast<void**>(&value), &length) && value != nullptr) {
        values.emplace_back(name, std::wstring(value, length > 0 ? length - 1 : 0));
      }
    }
  }
  return values;
}

namespace {

BOOL CALLBACK FirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
  auto* result = reinterpret_cast<std::wstring*>(found);
  *result = IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : std::wstring(name);
  return FALSE;
}

std::string ResourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type) {
  HRSRC found = ::FindResourceW(module, name, type);
  if (found == nullptr) return {};
  HGLOBAL loaded = ::LoadResource(module, found);
  const void* bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  if (bytes == nullptr) return {};
  return std::string(static_cast<const char*>(bytes), ::SizeofResource(module, found));
}

#pragma pack(push, 2)
struct GroupEntry {  // an entry of an RT_GROUP_ICON directory
  BYTE width, height, colors, reserved;
  WORD planes, bitsPerPixel;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

}  // namespace

namespace {

// Whether Windows makes an icon of width x height from the image's bytes,
// as it does when it loads the icon at that size.
bool LoadsAtItsSize(const std::string& bytes, int width, int height) {
  if (bytes.empty()) return false;
  HICON icon = ::CreateIconFromResourceEx(reinterpret_cast<PBYTE>(const_cast<char*>(bytes.data())),
                                          static_cast<DWORD>(bytes.size()), TRUE, 0x00030000, width, height,
                                          LR_DEFAULTCOLOR);
  if (icon == nullptr) return false;
  bool right = false;
  ICONINFO info{};
  if (::GetIconInfo(icon, &info)) {
    BITMAP colour{};
    if (info.hbmColor != nullptr && ::GetObjectW(info.hbmColor, sizeof colour, &colour) != 0) {
      right = colour.bmWidth == width && colour.bmHeight == height;
    }
    if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
  }
  ::DestroyIcon(icon);
  return right;
}

}  // namespace

std::vector<IconImage> FirstIconImages(const std::wstring& file) {
  std::vector<IconImage> images;
  HMODULE module = ::LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return images;
  std::wstring group;
  ::EnumResourceNamesW(module, RT_GROUP_ICON, FirstName, reinterpret_cast<LONG_PTR>(&group));
  if (!group.empty()) {
    const std::wstring number = group[0] == L'#' ? group.substr(1) : std::wstring();
    LPCWSTR name = number.empty() ? group.c_str() : MAKEINTRESOURCEW(std::stoi(number));
    std::string directory = ResourceBytes(module, name, RT_GROUP_ICON);
    if (directory.size() >= 6) {
      const WORD count = *reinterpret_cast<const WORD*>(directory.data() + 4);
      for (WORD i = 0; i < count && 6 + (i + 1) * sizeof(GroupEntry) <= directory.size(); ++i) {
        GroupEntry entry;
        memcpy(&entry, directory.data() + 6 + i * sizeof(GroupEntry), sizeof entry);
        IconImage image;
        image.width = entry.width == 0 ? 256 : entry.width;
        image.height = entry.height == 0 ? 256 : entry.height;
        image.bitsPerPixel = entry.bitsPerPixel;
        image.declaredBytes = entry.bytes;
        image.bytes = ResourceBytes(module, MAKEINTRESOURCEW(entry.id), RT_ICON);
        image.loads = LoadsAtItsSize(image.bytes, image.width, image.height);
        image.chosen = ::LookupIconIdFromDirectoryEx(reinterpret_cast<PBYTE>(directory.data()), TRUE, image.width,
                                                     image.height, LR_DEFAULTCOLOR) == entry.id;
        images.push_back(std::move(image));
      }
    }
  }
  ::FreeLibrary(module);
  return images;
}

}  // namespace probe
