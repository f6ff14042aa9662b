#include "hook.h"

#include <ostream>

#include "cli.h"
#include "extract_options.h"
#include "profiles.h"
#include "texts.h"
#include "vessora/model/record.h"
#include "vessora/model/watch_settle.h"
#include "vessora/platform/folders.h"
#include "vessora/platform/priority.h"

namespace vessora::cli {
std::optional<HookEvent> ReadHookEvent(
    const std::function<std::string(const char* name)>& read) {
  HookEvent event;
  std::string type;
  if (type = read("sonarr_eventtype"); !type.empty()) {
    event.program = "Sonarr";
    const std::string one = read("sonarr_episodefile_path");
    event.files = one.empty() ? SplitList(read("sonarr_episodefile_paths"), '|') : std::vector{one};
  } else if (type = read("radarr_eventtype"); !type.empty()) {
    event.program = "Radarr";
    if (std::string one = read("radarr_moviefile_path"); !one.empty()) event.files = {one};
  } else {
    return std::nullopt;
  }
  event.kind = type == "Test"       ? HookEvent::Kind::Test
               : type == "Download" ? HookEvent::Kind::Import
                                    : HookEvent::Kind::Other;
  if (event.kind != HookEvent::Kind::Import) event.files.clear();
  return event;
}

int Hook(const std::string& profileName, bool progress, std::ostream& err) {
  const std::optional<HookEvent> event =
      ReadHookEvent([](const char* name) { return platform::EnvironmentValue(name); });
  if (!event) {
    err << "vessora-cli: " << texts::NotStartedByMediaManager() << '\n';
    return kExitFailure;
  }
  const std::optional<BatchProfile> profile = LoadProfile(profileName, err);
  if (!profile) return kExitFailure;
  if (event->kind != HookEvent::Kind::Import) return kExitOk;
  if (event->files.empty()) {
    err << "vessora-cli: " << texts::NoFileInEvent(event->program) << '\n';
    return kExitFailure;
  }

  ExtractOptions o;
  ApplyProfile(*profile, [](const std::string&) { return false; }, o);
  if (o.selects.empty()) {
    err << "vessora-cli: " << texts::WatchNeedsRules() << '\n';
    return kExitFailure;
  }
  o.profile = profileName;
  o.recursive = false;
  o.fileLinesOnly = true;
  // Unattended: the tools give way to what the user does meanwhile. A
  // system that refuses leaves the run at the priority it has, which
  // changes nothing but its pace.
  (void)platform::EnterBackgroundPriority();
  int worst = kExitOk;
  TRecord record;
  for (const std::string& file : event->files) {
    ExtractOptions one = o;
    one.paths = {file};
    // An upgrade under the same name writes the outputs anew; an import
    // already done (the same event twice) is not redone.
    if (!one.overwrite && record.GetState() == TRecord::State::Ready)
      one.agreed = OutputsOfReplacedSource(record, file);
    one.skipExisting = !one.overwrite && one.agreed.empty();
    worst = std::max(worst, ExtractBatch(one, progress, err, err));
  }
  return worst;
}

}  // namespace vessora::cli
