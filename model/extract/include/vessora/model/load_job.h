#pragma once

// Loading one file, as a job that may run on any thread and be cancelled
// from another: what TMkvExtractor::LoadFromFile and LoadFromIdentification
// do, without touching the extractor. The job reads into a LoadedReport
// that the owner installs in its extractor (TMkvExtractor::Install) on its
// own thread once the job is done, so that a window can go on painting and
// taking keys while the tools read the file.

#include <cstdint>
#include <stop_token>
#include <string>

#include "vessora/model/load_result.h"
#include "vessora/model/segment.h"

namespace vessora {

class TMkvExtractor;

// What one load of a file found.
struct LoadedReport {
  vessora::LoadResult result;
  // False when the checks before any tool (missing, a folder, not readable)
  // failed: installing it then changes nothing but the extractor's result.
  bool toolsRan = false;
  // The load was cancelled: nothing is installed from it.
  bool cancelled = false;
  // Set when result is Loaded: the file's absolute path.
  std::string fileName;
  // The report tree (possibly built from mkvmerge's identification).
  TMkvInfo info;
  // The tree was built from mkvmerge's identification because mkvinfo's
  // report disagreed with it.
  bool listedFromIdentification = false;
  // mkvmerge says the file holds tags.
  bool hasTags = false;
};

class LoadJob {
 public:
  enum class Source {
    // mkvinfo's report, checked against mkvmerge's identification
    // (TMkvExtractor::LoadFromFile).
    Report,
    // mkvmerge's identification alone (TMkvExtractor::LoadFromIdentification).
    Identification,
  };

  // Takes what it needs from `extractor` (the tools' folder and version)
  // now: the extractor may change or go while the job runs.
  LoadJob(const TMkvExtractor& extractor, std::string fileName, Source source = Source::Report);
  LoadJob(const LoadJob&) = delete;
  LoadJob& operator=(const LoadJob&) = delete;

  // Reads the file, blocking the calling thread while the tools run. Call
  // once. After Cancel() the result has `cancelled` set.
  LoadedReport Run();

  // From any thread, any time: a Run in progress ends its tools (killed and
  // reaped before Run returns, within milliseconds); a later Run starts none.
  void Cancel() { FStop.request_stop(); }
  bool Cancelled() const { return FStop.stop_requested(); }

  const std::string& FileName() const { return FFileName; }

 private:
  LoadedReport RunReport();
  LoadedReport RunIdentification();

  std::string FToolFolder;
  std::uint32_t FToolVersion;
  std::string FFileName;
  Source FSource;
  std::stop_source FStop;
};

}  // namespace vessora
