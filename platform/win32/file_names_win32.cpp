#include "vessora/platform/file_names.h"

#include <windows.h>

#include "text_win32.h"

namespace vessora::platform {

NameRules NativeNameRules() { return NameRules::Windows; }

NameRules NameRulesOfFolder(const std::string&) { return NameRules::Windows; }

char32_t UpperCaseForNames(char32_t c) {
  // NTFS compares names unit by unit through its upcase table; characters
  // beyond the plane (surrogate pairs) are never folded there.
  if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) return c;
  const wchar_t in = static_cast<wchar_t>(c);
  wchar_t out = in;
  if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, &in, 1, &out, 1, nullptr, nullptr,
                    0) != 1)
    return c;
  return static_cast<char32_t>(out);
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  if (path.empty()) return std::nullopt;
  // No access asked for: the file's attributes are readable even where its
  // data is not. FILE_FLAG_BACKUP_SEMANTICS opens folders too.
  HANDLE file = CreateFileW(win32::LongPath(path).c_str(), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const BOOL got = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!got) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace vessora::platform
