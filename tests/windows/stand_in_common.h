#pragma once

// What the stand-in tools share: their arguments in UTF-8, raw writes to the
// standard streams, and settings from the environment that a test sets
// before it starts vessora-cli.exe (whose children inherit it).

#include <windows.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

inline std::string Narrow(std::wstring_view text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

inline std::wstring Widen(std::string_view text) {
  if (text.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

// The arguments after the program name, as the C runtime split them.
inline std::vector<std::string> Arguments(int argc, wchar_t** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.push_back(Narrow(argv[i]));
  return words;
}

inline void Write(DWORD stream, std::string_view text) {
  HANDLE h = GetStdHandle(stream);
  while (!text.empty()) {
    DWORD wrote = 0;
    if (!WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr) || wrote == 0)
      return;
    text.remove_prefix(wrote);
  }
}
inline void Out(std::string_view text) { Write(STD_OUTPUT_HANDLE, text); }
inline void Err(std::string_view text) { Write(STD_ERROR_HANDLE, text); }

inline std::string Setting(const wchar_t* name, const char* fallback = "") {
  wchar_t value[2048];
  const DWORD n = GetEnvironmentVariableW(name, value, 2048);
  if (n == 0 || n >= 2048) return fallback;
  return Narrow(std::wstring_view(value, n));
}

inline bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD wrote = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote,
                            nullptr) && wrote == bytes.size();
  CloseHandle(file);
  return ok;
}

inline std::string ReadWholeFile(const std::string& path) {
  HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string text;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  CloseHandle(file);
  return text;
}

}  // namespace standin
