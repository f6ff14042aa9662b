#pragma once

// `vessora-cli hook --profile NAME`: the Custom Script of a Sonarr or
// Radarr connection. It reads what they put in the environment:
//
//   sonarr_eventtype   "Download" (an import, and an upgrade with
//                      sonarr_isupgrade "True"), "Test", others
//   sonarr_episodefile_path   the imported episode file; where it is not
//                      set, sonarr_episodefile_paths ("|" between paths)
//   radarr_eventtype   "Download" (import or upgrade), "Test", others
//   radarr_moviefile_path     the imported movie file
//
// A Download event extracts the file(s) with the profile's choices; a
// source replaced since its outputs were written (an upgrade under the
// same name) has them written anew, and outputs the record holds as
// complete are not redone. Test succeeds once the profile can be used;
// other events do nothing. Nothing is written to standard output (the
// programs log it as debug); one line per file goes to standard error.
// Exit status as extract's; 2 when not started by either program.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vessora::cli {

// What a media manager asked for, read from its environment.
struct HookEvent {
  enum class Kind { Import, Test, Other };
  Kind kind = Kind::Other;
  std::vector<std::string> files;  // for Import
  std::string program;             // "Sonarr", "Radarr"
};

// The event that `read` (an environment variable's value; empty when not
// set) describes; nullopt when neither program's event type is set.
std::optional<HookEvent> ReadHookEvent(
    const std::function<std::string(const char* name)>& read);

// Runs the hook with the profile `profile`. Returns the exit status.
int Hook(const std::string& profile, bool progress, std::ostream& err);

}  // namespace vessora::cli
