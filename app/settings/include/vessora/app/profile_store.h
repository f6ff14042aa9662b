#pragma once

// The profiles (batch_profile.h) as the settings file keeps them: one
// section "Profile:NAME" each, shared by the windows and vessora-cli.

#include <optional>
#include <string>
#include <vector>

#include "vessora/app/profile_file.h"
#include "vessora/model/batch_profile.h"

namespace vessora {

// The names of the profiles in `file`, in the file's order.
std::vector<std::string> ProfileNames(const ProfileFile& file);

// The profile `name` (IsProfileName) of `file`: nullopt when it has none,
// else the profile or why its stored values make none.
std::optional<ParsedProfile> ReadProfile(const ProfileFile& file, const std::string& name);

// Stores `profile` as `name` (IsProfileName) in `file`, replacing a profile
// of that name whole; the caller saves the file.
void WriteProfile(ProfileFile& file, const std::string& name, const BatchProfile& profile);

}  // namespace vessora
