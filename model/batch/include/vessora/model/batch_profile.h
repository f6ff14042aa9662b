#pragma once

// A profile: a named set of batch choices (which items, how the outputs are
// named and where they go, what happens to files already there), so that
// the same extraction can be asked for by name again: by the command line,
// a folder watch or a hook of a media manager.
//
// The core keeps a profile as key/value text; where the pairs are stored
// (the settings file) is the front ends' business.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vessora/model/batch_names.h"
#include "vessora/model/batch_rules.h"

namespace vessora {

// What a run does with output files that exist already.
enum class ExistingOutputPolicy {
  Refuse,     // the source is not extracted (the CLI's default)
  Overwrite,  // they are replaced (--overwrite)
  Skip,       // they are taken as done (--skip-existing)
};

// The words a profile stores for ExistingOutputPolicy: "refuse",
// "overwrite", "skip".
std::string_view ExistingOutputPolicyWord(ExistingOutputPolicy policy);

// The forms text subtitles may be given in: as extracted, converted to
// SRT, or both. Stored as the word; "keep" by default.
inline constexpr std::string_view kSubtitleForms[] = {"keep", "srt", "both"};

struct BatchProfile {
  std::vector<SelectionRule> rules;
  std::string nameTemplate;  // empty: the default names; passes CheckNameTemplate
  std::string outFolder;     // empty: each output beside its source
  bool recursive = false;    // folders with their subfolders
  bool ogmChapters = false;  // chapters in the simple OGM form
  BatchNaming::TrackContainer container = BatchNaming::TrackContainer::Raw;
  bool noBom = false;        // text subtitles without the UTF-8 byte-order mark
  ExistingOutputPolicy existing = ExistingOutputPolicy::Refuse;
  std::string subtitles = "keep";  // one of kSubtitleForms
  // The folders a watch of this profile looks at when it is given none
  // (absolute paths); empty for a profile only extractions use.
  std::vector<std::string> watchFolders;

  bool operator==(const BatchProfile&) const = default;
};

// Whether `name` can name a profile: 1 to 64 bytes of UTF-8 without
// control characters, "[", "]", "=", "/", "\\", and neither starting nor
// ending with a blank (it is a section name in an INI file and the
// instance name of a service).
bool IsProfileName(std::string_view name);

// The section of the settings file that holds the profile `name`
// ("Profile:NAME"), and the name of a profile section (nullopt for any
// other section).
std::string ProfileSection(std::string_view name);
std::optional<std::string> ProfileNameOfSection(std::string_view section);

// The key/value pairs a profile is stored as, in a fixed order. Keys:
// Rules (how many), Rule1 ... RuleN (FormatRule), Template, ToSource (1
// when outputs go beside their sources), Output, Recursive, ChapterFormat
// (0 xml, 1 ogm), Matroska (1: one-track Matroska files), NoBom, Existing
// (ExistingOutputPolicyWord), Subtitles, Folders (how many watch folders),
// Folder1 ... FolderN. Booleans are "1"/"0".
std::vector<std::pair<std::string, std::string>> ProfileValues(const BatchProfile& profile);

// Why stored values make no profile.
struct ProfileProblem {
  enum class Code {
    BadRule,      // key: the RuleN key, value: its text, rule: why
    BadTemplate,  // value: the template, nameTemplate: why
    BadValue,     // key and value: a value the key does not take
  };
  Code code = Code::BadValue;
  std::string key, value;
  RuleProblem rule;
  TemplateProblem nameTemplate;
};

struct ParsedProfile {
  std::optional<BatchProfile> profile;
  std::optional<ProfileProblem> problem;  // set exactly when `profile` is not
};

// The profile from its stored values; `read` gives a key's value, nullopt
// when the key is missing. A missing key keeps BatchProfile's default; a
// value the key does not take (a rule that does not parse, a template
// CheckNameTemplate refuses, "2" for a boolean, an unknown word) is a
// problem, so that a run never goes ahead with choices nobody made.
ParsedProfile ProfileFromValues(
    const std::function<std::optional<std::string>(const std::string& key)>& read);

}  // namespace vessora
