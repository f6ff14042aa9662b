#include "vessora/model/batch_profile.h"

#include <charconv>

namespace vessora {
namespace {

constexpr std::string_view kSectionPrefix = "Profile:";
constexpr std::size_t kMaxNameBytes = 64;

const char* Flag(bool value) { return value ? "1" : "0"; }

// A parse that failed at `key`. Built member by member: an aggregate with
// empty braces for the parts not used sets off GCC's maybe-uninitialized
// at -O3.
ParsedProfile Failure(ProfileProblem::Code code, const std::string& key, const std::string& value) {
  ParsedProfile parsed;
  parsed.problem.emplace();
  parsed.problem->code = code;
  parsed.problem->key = key;
  parsed.problem->value = value;
  return parsed;
}

}  // namespace

std::string_view ExistingOutputPolicyWord(ExistingOutputPolicy policy) {
  switch (policy) {
    case ExistingOutputPolicy::Refuse: return "refuse";
    case ExistingOutputPolicy::Overwrite: return "overwrite";
    case ExistingOutputPolicy::Skip: return "skip";
  }
  return "refuse";
}

bool IsProfileName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes) return false;
  if (name.front() == ' ' || name.back() == ' ') return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
    if (c == '[' || c == ']' || c == '=' || c == '/' || c == '\\') return false;
  }
  return true;
}

std::string ProfileSection(std::string_view name) {
  return std::string(kSectionPrefix).append(name);
}

std::optional<std::string> ProfileNameOfSection(std::string_view section) {
  if (!section.starts_with(kSectionPrefix)) return std::nullopt;
  const std::string_view name = section.substr(kSectionPrefix.size());
  if (!IsProfileName(name)) return std::nullopt;
  return std::string(name);
}

std::vector<std::pair<std::string, std::string>> ProfileValues(const BatchProfile& profile) {
  std::vector<std::pair<std::string, std::string>> values;
  values.emplace_back("Rules", std::to_string(profile.rules.size()));
  for (std::size_t i = 0; i < profile.rules.size(); ++i)
    values.emplace_back("Rule" + std::to_string(i + 1), FormatRule(profile.rules[i]));
  values.emplace_back("Template", profile.nameTemplate);
  values.emplace_back("ToSource", Flag(profile.outFolder.empty()));
  values.emplace_back("Output", profile.outFolder);
  values.emplace_back("Recursive", Flag(profile.recursive));
  values.emplace_back("ChapterFormat", profile.ogmChapters ? "1" : "0");
  values.emplace_back("Matroska",
                      Flag(profile.container == BatchNaming::TrackContainer::Matroska));
  values.emplace_back("NoBom", Flag(profile.noBom));
  values.emplace_back("Existing", std::string(ExistingOutputPolicyWord(profile.existing)));
  values.emplace_back("Subtitles", profile.subtitles);
  values.emplace_back("Folders", std::to_string(profile.watchFolders.size()));
  for (std::size_t i = 0; i < profile.watchFolders.size(); ++i)
    values.emplace_back("Folder" + std::to_string(i + 1), profile.watchFolders[i]);
  return values;
}

ParsedProfile ProfileFromValues(
    const std::function<std::optional<std::string>(const std::string& key)>& read) {
  BatchProfile profile;
  auto bad = [](const std::string& key, const std::string& value) {
    return Failure(ProfileProblem::Code::BadValue, key, value);
  };
  // A flag is "1" or "0"; anything else is no choice anybody made.
  std::optional<ParsedProfile> failed;
  auto flag = [&](const std::string& key, bool& target) {
    const std::optional<std::string> value = read(key);
    if (!value || failed) return;
    if (*value == "1" || *value == "0")
      target = *value == "1";
    else
      failed = bad(key, *value);
  };

  // A count key: missing is none, anything but a plain number is no count.
  auto countOf = [](const std::optional<std::string>& text, std::size_t& count) {
    count = 0;
    if (!text) return true;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, count);
    return !text->empty() && error == std::errc() && stop == end && count <= 1000;
  };
  std::size_t count = 0;
  if (!countOf(read("Rules"), count)) return bad("Rules", *read("Rules"));
  for (std::size_t i = 1; i <= count; ++i) {
    const std::string key = "Rule" + std::to_string(i);
    const std::string text = read(key).value_or(std::string());
    ParsedRule parsed = ParseRule(text);
    if (!parsed.rule) {
      ParsedProfile result = Failure(ProfileProblem::Code::BadRule, key, text);
      result.problem->rule = *parsed.problem;
      return result;
    }
    profile.rules.push_back(std::move(*parsed.rule));
  }

  profile.nameTemplate = read("Template").value_or(std::string());
  if (const auto problem = CheckNameTemplate(profile.nameTemplate)) {
    ParsedProfile result =
        Failure(ProfileProblem::Code::BadTemplate, "Template", profile.nameTemplate);
    result.problem->nameTemplate = *problem;
    return result;
  }

  bool toSource = true;
  flag("ToSource", toSource);
  if (!toSource) {
    profile.outFolder = read("Output").value_or(std::string());
    if (profile.outFolder.empty() && !failed) failed = bad("Output", profile.outFolder);
  }
  flag("Recursive", profile.recursive);
  if (const std::optional<std::string> format = read("ChapterFormat"); format && !failed) {
    if (*format == "0" || *format == "1")
      profile.ogmChapters = *format == "1";
    else
      failed = bad("ChapterFormat", *format);
  }
  bool matroska = false;
  flag("Matroska", matroska);
  profile.container =
      matroska ? BatchNaming::TrackContainer::Matroska : BatchNaming::TrackContainer::Raw;
  flag("NoBom", profile.noBom);
  if (failed) return *failed;

  if (const std::optional<std::string> existing = read("Existing")) {
    bool known = false;
    for (const ExistingOutputPolicy policy :
         {ExistingOutputPolicy::Refuse, ExistingOutputPolicy::Overwrite, ExistingOutputPolicy::Skip})
      if (*existing == ExistingOutputPolicyWord(policy)) {
        profile.existing = policy;
        known = true;
      }
    if (!known) return bad("Existing", *existing);
  }
  if (const std::optional<std::string> subtitles = read("Subtitles")) {
    bool known = false;
    for (const std::string_view form : kSubtitleForms) known = known || *subtitles == form;
    if (!known) return bad("Subtitles", *subtitles);
    profile.subtitles = *subtitles;
  }

  std::size_t folders = 0;
  if (!countOf(read("Folders"), folders)) return bad("Folders", *read("Folders"));
  for (std::size_t i = 1; i <= folders; ++i) {
    const std::string key = "Folder" + std::to_string(i);
    std::string folder = read(key).value_or(std::string());
    if (folder.empty()) return bad(key, folder);
    profile.watchFolders.push_back(std::move(folder));
  }

  ParsedProfile result;
  result.profile = std::move(profile);
  return result;
}

}  // namespace vessora
