#include <windows.h>

#include "vessora/i18n/language.h"

namespace vessora::i18n {

std::vector<std::string> SystemUiLanguages() {
  // The user's display languages (kernel32; no user32, which a console
  // program must not load), as a double-null-terminated list of names.
  ULONG count = 0;
  ULONG size = 0;
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0)
    return {};
  std::wstring buffer(size, L'\0');
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, buffer.data(), &size)) return {};
  std::vector<std::string> tags;
  for (const wchar_t* name = buffer.c_str(); *name != L'\0'; name += wcslen(name) + 1) {
    // Language names are ASCII ("zh-TW").
    std::string tag;
    for (const wchar_t* c = name; *c != L'\0'; ++c) tag += static_cast<char>(*c & 0x7F);
    tags.push_back(tag);
  }
  return tags;
}

}  // namespace vessora::i18n
