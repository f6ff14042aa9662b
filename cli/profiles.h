#pragma once

// Profiles on the command line: `extract --profile NAME` takes a stored
// profile's choices (options given on the command line win), `extract ...
// --save-profile NAME` stores the command's choices, `profiles` lists them.
//
//   vessora-cli profiles [--json]
//
// The profiles live in the settings file the windows use (SettingsFilePath,
// one section "Profile:NAME" each).

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "extract_options.h"
#include "vessora/model/batch_profile.h"

namespace vessora::cli {

// Whether the option of `extract` named (e.g. "--out") was given.
using GivenOption = std::function<bool(const std::string& option)>;

// The profile `name` from the settings file; nullopt, with the reason on
// `err`, when there is none of that name or it cannot be used.
std::optional<BatchProfile> LoadProfile(const std::string& name, std::ostream& err);

// `o` with the choices of `profile` wherever the command line gave none:
// the rules unless --select, --all or --items was given; the template,
// the output folder, --recursive, --ogm, --container, --no-bom, the
// existing-outputs policy (unless --overwrite or --skip-existing) and the
// subtitles' form likewise; the watch folders always.
void ApplyProfile(const BatchProfile& profile, const GivenOption& given, ExtractOptions& o);

// The profile the choices `o` make; nullopt, with the reason on `err`, when
// a --select or --name cannot be used. A relative --out is made absolute.
std::optional<BatchProfile> ProfileOf(const ExtractOptions& o, std::ostream& err);

// Stores `profile` as `name` in the settings file. Says so on `err`;
// false (with the reason there) when the file could not be written.
bool SaveProfile(const std::string& name, const BatchProfile& profile, std::ostream& err);

// `vessora-cli profiles`: the stored profiles, one per line (its name, a
// tab, its rules in the --select form joined by " + ", or why it cannot be
// used), or with `json` one array of objects: name, rules, template,
// output (null: beside each source), recursive, chapters ("xml", "ogm"),
// container ("raw", "mka"), bom, existing, subtitles, folders (those a
// watch looks at when given none); a profile that
// cannot be used has only name and problem. Returns the exit status.
int Profiles(bool json, std::ostream& out);

}  // namespace vessora::cli
