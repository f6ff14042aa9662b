#include <cerrno>
#include <cstring>

#include "vessora/platform/error.h"

namespace vessora::platform {

Error SystemError(unsigned long code, std::string path) {
  return {code, std::strerror(static_cast<int>(code)), std::move(path)};
}

Error InvalidArgumentError(std::string path) { return SystemError(EINVAL, std::move(path)); }

Error LastError(std::string path) {
  return SystemError(static_cast<unsigned long>(errno), std::move(path));
}

}  // namespace vessora::platform
