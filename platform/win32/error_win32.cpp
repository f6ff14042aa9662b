#include <windows.h>

#include <cstdio>

#include "text_win32.h"
#include "vessora/platform/error.h"

namespace vessora::platform {

Error SystemError(unsigned long code, std::string path) {
  // The system's text alone says little about a code it does not know, and
  // a Windows code is looked up by its hex: both, as "text (0x00000005)".
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lX", code);
  return {code, win32::ErrorText(code) + " (" + hex + ")", std::move(path)};
}

Error InvalidArgumentError(std::string path) {
  return SystemError(ERROR_INVALID_PARAMETER, std::move(path));
}

Error LastError(std::string path) { return SystemError(GetLastError(), std::move(path)); }

}  // namespace vessora::platform
