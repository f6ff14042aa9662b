#include "vessora/platform/error.h"

namespace vessora::platform {

std::string Error::Text() const { return path.empty() ? message : message + ": " + path; }

}  // namespace vessora::platform
