#include "option_file.h"

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "vessora/platform/files.h"
#include "vessora/platform/folders.h"
#include "vessora/platform/staging.h"
#include "vessora/platform/system.h"

namespace vessora::platform::detail {
namespace {

constexpr std::string_view kPrefix = "vessora-arguments-";

// A whole decimal number at the start of `text` up to the next '-'; the
// rest after it in `text`. nullopt when there is none.
std::optional<std::uint64_t> TakeNumber(std::string_view& text) {
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos || dash == 0) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + dash, value);
  if (ec != std::errc() || end != text.data() + dash) return std::nullopt;
  text.remove_prefix(dash + 1);
  return value;
}

}  // namespace

std::optional<OptionFileOwner> OptionFileOwnerOf(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(".json")) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  const std::optional<std::uint64_t> pid = TakeNumber(name);
  const std::optional<std::uint64_t> start = TakeNumber(name);
  if (!pid || !start || *pid == 0 || *pid > 0x7FFFFFFF) return std::nullopt;
  OptionFileOwner owner;
  owner.pid = static_cast<long>(*pid);
  if (*start != 0) owner.start = *start;
  return owner;
}

std::vector<std::string> RemoveStaleOptionFiles(const std::string& folder) {
  std::vector<std::string> removed;
  std::vector<FolderEntry> entries;
  if (ListFolder(folder, entries)) return removed;
  std::string prefix = folder;
  if (!prefix.empty() && prefix.back() != PathSeparator() && prefix.back() != '/')
    prefix += PathSeparator();
  for (const FolderEntry& entry : entries) {
    if (entry.isLink || entry.kind != PathKind::File) continue;
    const std::optional<OptionFileOwner> owner = OptionFileOwnerOf(entry.name);
    if (!owner || !ProcessEnded(owner->pid, owner->start)) continue;
    // Another user's file in a shared temporary folder is not ours to
    // remove; the system refuses, and that is fine.
    if (RemoveTree(prefix + entry.name)) removed.push_back(prefix + entry.name);
  }
  return removed;
}

std::string WriteOptionFile(const std::vector<std::string>& arguments, Error* error) {
  std::string text;
  try {
    // Not ASCII-escaped: the tools read the file as UTF-8 either way, and
    // the plain text is what a person looking into the file expects.
    text = nlohmann::json(arguments).dump(-1, ' ', false);
  } catch (const nlohmann::json::exception&) {
    // An argument that is no valid UTF-8 cannot go into the file.
    if (error) *error = InvalidArgumentError();
    return {};
  }
  // The file holds every output path of a command; one that a killed
  // process left behind is found by its owner in the name and removed when
  // the next one is written.
  const long self = CurrentProcessId();
  std::string prefix(kPrefix);
  prefix += std::to_string(self) + "-" + std::to_string(ProcessStartTime(self).value_or(0)) + "-";
  const std::string path = WriteTemporaryFile(prefix, ".json", text, error);
  if (!path.empty()) {
    const std::size_t cut = path.find_last_of(PathSeparator() == '\\' ? "\\/" : "/");
    if (cut != std::string::npos) RemoveStaleOptionFiles(path.substr(0, cut + 1));
  }
  return path;
}

}  // namespace vessora::platform::detail
