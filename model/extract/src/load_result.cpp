#include "vessora/model/load_result.h"

#include "vessora/platform/system.h"

namespace vessora {

LoadResult CheckSourceFile(const std::string& path) {
  switch (platform::KindOfPath(path)) {
    case platform::PathKind::Missing:
      // A folder on the way that may not be searched hides the file: that
      // is a matter of permissions, not a file that is not there.
      if (platform::LookUpDenied(path)) return {LoadStatus::PermissionDenied, {}};
      return {LoadStatus::Missing, {}};
    case platform::PathKind::Folder:
      return {LoadStatus::Folder, {}};
    case platform::PathKind::Other:
      return {LoadStatus::NotAFile, {}};
    case platform::PathKind::File:
      break;
  }
  if (!platform::ReadPermitted(path)) return {LoadStatus::PermissionDenied, {}};
  return {};
}

}  // namespace vessora
