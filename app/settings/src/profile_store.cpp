#include "vessora/app/profile_store.h"

namespace vessora {

std::vector<std::string> ProfileNames(const ProfileFile& file) {
  std::vector<std::string> names;
  for (const std::string& section : file.Sections())
    if (std::optional<std::string> name = ProfileNameOfSection(section))
      names.push_back(std::move(*name));
  return names;
}

std::optional<ParsedProfile> ReadProfile(const ProfileFile& file, const std::string& name) {
  const std::string section = ProfileSection(name);
  bool found = false;
  for (const std::string& present : file.Sections()) found = found || present == section;
  if (!found) return std::nullopt;
  // ReadString has no "missing" answer of its own: a value that cannot be
  // written (a line break) tells a missing key from an empty one.
  constexpr const char* kMissing = "\n";
  return ProfileFromValues([&](const std::string& key) -> std::optional<std::string> {
    std::string value = file.ReadString(section.c_str(), key.c_str(), kMissing);
    if (value == kMissing) return std::nullopt;
    return value;
  });
}

void WriteProfile(ProfileFile& file, const std::string& name, const BatchProfile& profile) {
  const std::string section = ProfileSection(name);
  // Rules of an earlier, longer profile must not survive as RuleN keys.
  file.RemoveSection(section.c_str());
  for (const auto& [key, value] : ProfileValues(profile))
    file.WriteString(section.c_str(), key.c_str(), value);
}

}  // namespace vessora
