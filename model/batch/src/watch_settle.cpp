#include "vessora/model/watch_settle.h"

#include <algorithm>

#include "vessora/model/batch_inputs.h"
#include "vessora/model/output_files.h"

namespace vessora {

bool IsWatchedSourcePath(std::string_view path, char separator) {
  auto isSeparator = [separator](char c) { return c == separator || c == '/'; };
  const auto nameStart = std::find_if(path.rbegin(), path.rend(), isSeparator).base();
  const std::string_view name = path.substr(static_cast<std::size_t>(nameStart - path.begin()));
  if (name.empty() || name.front() == '.' || !IsMatroskaFileName(name)) return false;
  // Any folder on the way that is a staging folder.
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = start;
    while (end < path.size() && !isSeparator(path[end])) ++end;
    if (path.substr(start, end - start).starts_with(kStagingFolderPrefix)) return false;
    start = end + 1;
  }
  return true;
}

std::map<std::string, platform::FileStamp> OutputsOfReplacedSource(const TRecord& record,
                                                                   const std::string& source) {
  std::map<std::string, platform::FileStamp> replaceable;
  const std::optional<RecordStamp> sourceNow = RecordStampOf(source);
  if (!sourceNow) return replaceable;
  for (const RecordedOutput& output : record.OutputsOf(source)) {
    if (!output.complete || RecordStampOf(output.path) != output.stamp) continue;
    const std::optional<RecordStamp> madeFrom = record.SourceStampOf(output.run);
    if (!madeFrom || *madeFrom == *sourceNow) continue;
    if (const std::optional<platform::FileStamp> stamp = platform::StampOf(output.path))
      replaceable.emplace(output.path, *stamp);
  }
  return replaceable;
}

TSettleTracker::TSettleTracker(std::int64_t settleMs, bool needsClose)
    : FSettleMs(settleMs), FNeedsClose(needsClose) {}

void TSettleTracker::Written(const std::string& path, std::int64_t nowMs) {
  auto [it, added] = FFiles.try_emplace(path);
  if (added) it->second.order = FNext++;
  it->second.closed = !FNeedsClose;
  it->second.stamp.reset();
  it->second.since = nowMs;
}

void TSettleTracker::Closed(const std::string& path, std::int64_t nowMs) {
  auto [it, added] = FFiles.try_emplace(path);
  if (added) it->second.order = FNext++;
  it->second.closed = true;
  it->second.stamp.reset();
  it->second.since = nowMs;
}

void TSettleTracker::Removed(const std::string& path) { FFiles.erase(path); }

std::vector<std::string> TSettleTracker::Due(std::int64_t nowMs, const StampReader& stampOf) {
  std::vector<std::pair<std::uint64_t, std::string>> due;
  for (auto it = FFiles.begin(); it != FFiles.end();) {
    File& file = it->second;
    if (!file.closed) {
      ++it;
      continue;
    }
    const std::optional<platform::FileStamp> now = stampOf(it->first);
    if (!now) {
      it = FFiles.erase(it);
      continue;
    }
    // The stamp must be seen twice, settleMs apart, the same: a stamp seen
    // for the first time (or changed) starts the wait again.
    if (!file.stamp || !(*file.stamp == *now)) {
      file.stamp = now;
      file.since = nowMs;
      ++it;
      continue;
    }
    if (nowMs - file.since >= FSettleMs) {
      due.emplace_back(file.order, it->first);
      it = FFiles.erase(it);
      continue;
    }
    ++it;
  }
  std::sort(due.begin(), due.end());
  std::vector<std::string> paths;
  for (auto& [order, path] : due) paths.push_back(std::move(path));
  return paths;
}

}  // namespace vessora
