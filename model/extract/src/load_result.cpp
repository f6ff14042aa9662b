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

std::string LoadFailureMessage(const LoadResult& result) {
  switch (result.status) {
    case LoadStatus::Loaded:
      return {};
    case LoadStatus::Missing:
      return "文件不存在！";
    case LoadStatus::Folder:
      return "这是一个文件夹，不是文件！";
    case LoadStatus::NotAFile:
      return "这不是一个普通文件！";
    case LoadStatus::PermissionDenied:
      return "没有读取该文件的权限！";
    case LoadStatus::NotMatroska:
      if (!result.detail.empty())
        return "这不是 Matroska 文件（mkvmerge 识别为 " + result.detail + "）！";
      return "mkvinfo 无法识别该文件！";
    case LoadStatus::Damaged:
      return "文件已损坏或不完整！";
    case LoadStatus::ToolFailed:
      return "mkvinfo 出错: " + result.detail;
  }
  return {};
}

}  // namespace vessora
