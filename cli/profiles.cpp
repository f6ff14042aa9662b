#include "profiles.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "cli.h"
#include "texts.h"
#include "vessora/app/profile_file.h"
#include "vessora/app/profile_store.h"
#include "vessora/model/escape.h"
#include "vessora/platform/system.h"

namespace vessora::cli {
namespace {

// The settings file as the windows read it.
ProfileFile OpenSettings() { return ProfileFile(SettingsFilePath(), SettingsFallbackPath()); }

std::string Shown(std::string_view path) {
  return EscapePathText(path, platform::PathSeparator() == '\\');
}

}  // namespace

std::optional<BatchProfile> LoadProfile(const std::string& name, std::ostream& err) {
  if (!IsProfileName(name)) {
    err << "vessora-cli: " << texts::NotAProfileName(name) << '\n';
    return std::nullopt;
  }
  const ProfileFile settings = OpenSettings();
  const std::optional<ParsedProfile> parsed = ReadProfile(settings, name);
  if (!parsed) {
    err << "vessora-cli: " << texts::NoSuchProfile(name, Shown(settings.Path())) << '\n';
    return std::nullopt;
  }
  if (!parsed->profile) {
    err << "vessora-cli: "
        << texts::ProfileUnusable(name, texts::ProfileProblemText(*parsed->problem)) << '\n';
    return std::nullopt;
  }
  return parsed->profile;
}

void ApplyProfile(const BatchProfile& profile, const GivenOption& given, ExtractOptions& o) {
  if (!given("--select") && !given("--all") && !given("--items")) {
    o.selects.clear();
    for (const SelectionRule& rule : profile.rules) o.selects.push_back(FormatRule(rule));
  }
  if (!given("--name")) o.nameTemplate = profile.nameTemplate;
  if (!given("--out")) o.outDir = profile.outFolder;
  if (!given("--recursive")) o.recursive = profile.recursive;
  if (!given("--ogm")) o.ogm = profile.ogmChapters;
  if (!given("--container"))
    o.container = profile.container == BatchNaming::TrackContainer::Matroska ? "mka" : "raw";
  if (!given("--no-bom")) o.noBom = profile.noBom;
  if (!given("--overwrite") && !given("--skip-existing")) {
    o.overwrite = profile.existing == ExistingOutputPolicy::Overwrite;
    o.skipExisting = profile.existing == ExistingOutputPolicy::Skip;
  }
  if (!given("--subtitles")) o.subtitles = profile.subtitles;
  o.watchFolders = profile.watchFolders;
}

std::optional<BatchProfile> ProfileOf(const ExtractOptions& o, std::ostream& err) {
  BatchProfile profile;
  if (o.selects.empty()) {
    err << "vessora-cli: " << texts::ProfileNeedsRules() << '\n';
    return std::nullopt;
  }
  for (const std::string& text : o.selects) {
    ParsedRule parsed = ParseRule(text);
    if (!parsed.rule) {
      err << "vessora-cli: --select '" << EscapeControlCharacters(text)
          << "': " << texts::RuleProblem(*parsed.problem) << '\n';
      return std::nullopt;
    }
    profile.rules.push_back(std::move(*parsed.rule));
  }
  if (const auto problem = CheckNameTemplate(o.nameTemplate)) {
    err << "vessora-cli: --name '" << EscapeControlCharacters(o.nameTemplate)
        << "': " << texts::TemplateProblem(*problem) << '\n';
    return std::nullopt;
  }
  profile.nameTemplate = o.nameTemplate;
  // A profile is used from other folders (a service, a hook): a relative
  // folder would move with them.
  profile.outFolder = o.outDir.empty() ? std::string() : platform::AbsolutePath(o.outDir);
  profile.recursive = o.recursive;
  profile.ogmChapters = o.ogm;
  profile.container =
      o.container == "mka" ? BatchNaming::TrackContainer::Matroska : BatchNaming::TrackContainer::Raw;
  profile.noBom = o.noBom;
  profile.existing = o.overwrite      ? ExistingOutputPolicy::Overwrite
                     : o.skipExisting ? ExistingOutputPolicy::Skip
                                      : ExistingOutputPolicy::Refuse;
  profile.subtitles = o.subtitles;
  for (const std::string& folder : o.watchFolders)
    profile.watchFolders.push_back(platform::AbsolutePath(folder));
  return profile;
}

bool SaveProfile(const std::string& name, const BatchProfile& profile, std::ostream& err) {
  if (!IsProfileName(name)) {
    err << "vessora-cli: " << texts::NotAProfileName(name) << '\n';
    return false;
  }
  ProfileFile settings = OpenSettings();
  WriteProfile(settings, name, profile);
  std::string reason;
  if (!settings.Save(&reason)) {
    err << "vessora-cli: " << texts::ProfileNotSaved(Shown(settings.Path()), reason) << '\n';
    return false;
  }
  // Save() writes the fallback when the first place cannot be written.
  err << "vessora-cli: " << texts::ProfileSaved(name, Shown(OpenSettings().Path())) << '\n';
  return true;
}

int Profiles(bool json, std::ostream& out) {
  const ProfileFile settings = OpenSettings();
  nlohmann::ordered_json document = nlohmann::ordered_json::array();
  for (const std::string& name : ProfileNames(settings)) {
    const ParsedProfile parsed = *ReadProfile(settings, name);
    std::vector<std::string> rules;
    if (parsed.profile)
      for (const SelectionRule& rule : parsed.profile->rules) rules.push_back(FormatRule(rule));
    if (!json) {
      std::string summary;
      for (const std::string& rule : rules) summary += (summary.empty() ? "" : " + ") + rule;
      out << EscapeControlCharacters(name) << '\t'
          << EscapeControlCharacters(parsed.profile ? summary
                                                    : texts::ProfileProblemText(*parsed.problem))
          << '\n';
      continue;
    }
    nlohmann::ordered_json entry;
    entry["name"] = name;
    if (!parsed.profile) {
      entry["problem"] = texts::ProfileProblemText(*parsed.problem);
      document.push_back(std::move(entry));
      continue;
    }
    const BatchProfile& p = *parsed.profile;
    entry["rules"] = rules;
    entry["template"] = p.nameTemplate;
    entry["output"] = p.outFolder.empty() ? nlohmann::ordered_json(nullptr)
                                          : nlohmann::ordered_json(p.outFolder);
    entry["recursive"] = p.recursive;
    entry["chapters"] = p.ogmChapters ? "ogm" : "xml";
    entry["container"] = p.container == BatchNaming::TrackContainer::Matroska ? "mka" : "raw";
    entry["bom"] = !p.noBom;
    entry["existing"] = std::string(ExistingOutputPolicyWord(p.existing));
    entry["subtitles"] = p.subtitles;
    entry["folders"] = p.watchFolders;
    document.push_back(std::move(entry));
  }
  if (json) out << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  return kExitOk;
}

}  // namespace vessora::cli
