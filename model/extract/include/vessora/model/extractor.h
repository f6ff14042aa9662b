#pragma once

// The one object that deals with the Matroska file: whether the MKVToolNix
// tools are there, loading a file's report (mkvinfo) into a tree, checked
// against mkvmerge's identification, building and queueing the mkvextract
// command lines, and watching and steering the running extraction. All of it
// runs on the caller's thread; only the runner works on a thread of its own
// (and loading runs mkvmerge on a second one for its duration). A window
// loads through a LoadJob on a worker instead and installs what it read.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vessora/model/item_list.h"
#include "vessora/model/output_files.h"
#include "vessora/model/load_job.h"
#include "vessora/model/load_result.h"
#include "vessora/model/segment.h"
#include "vessora/runner/console_redirector.h"
#include "vessora/runner/run_outcome.h"

namespace vessora {

class TMkvExtractor {
 public:
  // Uses the tools in platform::FindToolFolder() (the application's folder
  // first, then PATH).
  TMkvExtractor();
  // Uses the tools in `toolFolder` (ending in a path separator).
  explicit TMkvExtractor(std::string toolFolder);
  // Destroys the runner (a running tool is ended and reaped first).
  ~TMkvExtractor();
  TMkvExtractor(const TMkvExtractor&) = delete;
  TMkvExtractor& operator=(const TMkvExtractor&) = delete;

  // Whether a folder holds both tools (see platform::FindToolFolder).
  static bool IsMkvtoolnixHere();

  // Runs mkvinfo on `fileName` and parses its report into `info`, and, when
  // mkvmerge lies beside the other tools, has mkvmerge identify the file at
  // the same time (`mkvmerge -J`, on a second thread) and checks the report
  // against that identification (ReconcileReport): when they disagree, the
  // tree is built from the identification instead and
  // ListedFromIdentification() is true.
  //
  // LoadResult() says how it went. When the path is missing, a folder, not
  // a regular file or not readable for us, nothing else changes and false
  // is returned. Otherwise the file name is emptied and the tools run; true
  // when mkvinfo ran normally and reported a Matroska file, and FileName()
  // then becomes the absolute path. A file that ends before its segment does
  // loads with LoadResult().incomplete set when the tools read items from it
  // (the list then holds what they read), and is Damaged when they read
  // none. Blocks while the tools run: LoadJob does the same off the
  // caller's thread, and Install() takes its result.
  bool LoadFromFile(const std::string& fileName);

  // Loads the file from mkvmerge's identification alone, without mkvinfo's
  // report: the tree is built from it (BuildTreeFromIdentification), so no
  // string of the file can add an item. For reading many files, where a
  // second tool run per file would cost about as much as the extraction and
  // the report adds nothing that is needed. LoadResult() as LoadFromFile
  // gives it: a file mkvmerge does not know, or knows as another container,
  // is NotMatroska; one it reports errors for is Damaged; one whose segment
  // reaches beyond the file's end (read from the first bytes) is loaded
  // with LoadResult().incomplete when mkvmerge names items in it, and
  // Damaged when it names none; a failing mkvmerge is ToolFailed. Without
  // mkvmerge beside the other tools this is LoadFromFile.
  bool LoadFromIdentification(const std::string& fileName);

  // Takes what a LoadJob read as the loaded file, as LoadFromFile would
  // have: true when it loaded. A cancelled job's result changes nothing (and
  // gives false); one whose checks failed before any tool ran changes only
  // LoadResult().
  bool Install(LoadedReport loaded);

  // Takes `report` (mkvinfo's text, used as it is) as the report of
  // `fileName`, without running a tool or judging it: for a report that was
  // read before. Returns whether the text held a tree (ParseFromText).
  bool UseReport(std::string_view report, std::string fileName);

  // --- the loaded file ----------------------------------------------------
  // How the last load went.
  const vessora::LoadResult& LoadResult() const { return FLoadResult; }
  // Full path of the loaded file; empty while none is loaded.
  const std::string& FileName() const { return FMKVFileName; }
  // The lines of the item list for the loaded file (ComposeTrackItems).
  TrackItems ItemList() const;
  // The loaded file's report tree, to read.
  const TMkvInfo& Report() const { return info; }
  // The last load built the tree from mkvmerge's identification because
  // mkvinfo's report disagreed with it.
  bool ListedFromIdentification() const { return FListedFromIdentification; }
  // The last load learnt from mkvmerge that the file holds tags (the report
  // rarely shows them: mkvinfo stops at the first cluster).
  bool HasTags() const { return FHasTags; }

  // Builds one mkvextract command line for `mode` ("tracks", "attachments",
  // "chapters" or "tags") and the comma-separated item numbers in `tracks`,
  // with every output file under `path` (used as a plain prefix: the caller
  // supplies the trailing separator). Records it in CommandsPassedToConsole
  // and, unless `simulate`, queues it on the runner (making a new runner when
  // none is working). Returns the output path built for the last usable
  // entry; empty when none was usable.
  std::string Extract(std::string_view mode, std::string_view tracks,
                      const std::string& path, bool simulate);

  // The commands that ExtractAll would queue for `calls`, with the files
  // each one writes; nothing is recorded or run. With `skipExisting`, an
  // output that exists already is taken as done: it keeps its name (so the
  // others keep theirs), goes into the plan's Skipped instead of a command,
  // and a command left without outputs is dropped.
  RunPlan PlanRun(const std::vector<ExtractCall>& calls, const std::string& path,
                  bool skipExisting = false) const;

  // Queues the plan's commands as one run (see ExtractAll) and records their
  // command lines in CommandsPassedToConsole. A plan's outputs are checked
  // (ExistingOutputs) and guarded (OutputGuard, staged) by the caller before
  // this: a command's RunLine is run when it has one, and its CommandLine
  // recorded.
  void StartRun(const RunPlan& plan);

  // One extraction run: Extract for each call, in order. Unless `simulate`,
  // every command goes to one runner in one hold of its lock, so that none
  // can end before the last is queued and the run's outcome covers them all
  // (a first command that fails at once would otherwise end its runner, and
  // the next would start a new one whose outcome hides the failure).
  void ExtractAll(const std::vector<ExtractCall>& calls, const std::string& path,
                  bool simulate);

  // The latest percentage the running tool printed (ReadProgress over the
  // runner's output); 0 when none is readable.
  int Progress();
  // True while a runner exists and has not terminated.
  bool IsProcessActive() const;
  // Pause stops the running tool (and holds the next command) and records
  // the request; Resume continues; Abort drops the queue and ends the tool.
  // Without a runner each only sets or clears the paused flag.
  void Pause();
  void Resume();
  void Abort();
  bool IsPaused() const { return FPaused; }

  // --- the run as the front ends see it -----------------------------------
  // Whether a runner exists: made by the first run that is not simulated,
  // kept (readable) after it has terminated until the next run replaces it.
  bool HasRunner() const { return Console != nullptr; }
  // The name ("tracks", ...) of the queue item being run; empty when none.
  std::string CurrentCommandName();
  // Process id of the tool that runs now; 0 when none.
  long ToolProcessId() const;
  // How the runner's last command ended (RunnerErrorCode); kRunnerNoOutcome
  // without a runner.
  int RunnerErrorCode() const;
  // The result of every command the runner took up, in order.
  std::vector<CommandResult> RunResults();
  // Blocks until the runner's thread has ended (its tool ended and reaped).
  // Only once IsProcessActive() is false: it waits for the whole queue
  // otherwise.
  void WaitForRunEnd();
  // How the last run went, judged over all its commands; waits as
  // WaitForRunEnd does first. NoOutcome without a runner.
  RunOutcome LastRunOutcome();
  // Everything that follows the end of a run guarded by `guard`
  // (OutputGuard::Finish over the runner); an empty result without a
  // runner. Same precondition as WaitForRunEnd.
  FinishedRun FinishRun(OutputGuard& guard);

  // The command lines recorded by Extract, ExtractAll and StartRun since
  // the last ClearCommands, in order.
  const std::vector<std::string>& Commands() const { return CommandsPassedToConsole; }
  void ClearCommands() { CommandsPassedToConsole.clear(); }

  // The mkvinfo command line for `fileName` (quoted; made absolute first).
  std::string InfoCommandLine(const std::string& fileName) const;
  // The mkvmerge identification command line for `fileName`, likewise.
  std::string IdentifyCommandLine(const std::string& fileName) const;

  // The id mkvextract gives the first track: 0 for tools above 5.2.0.0.
  int TrackIndexBase = 1;
  // Write chapters (and tags) in the simple OGM form instead of XML.
  bool OGM_Chapters = false;

  // The folder of the tools, ending in a separator.
  std::string ToolFolder;
  // The suite's version as read from mkvextract (packed; 0 if unreadable).
  std::uint32_t ToolVersion = 0;
  // The file-name rules output names are made for.
  NameRules OutputNameRules = platform::NativeNameRules();
  // The record of earlier runs that planning asks (PlanRun: the names
  // earlier runs gave, which outputs are done); none when null. Not owned.
  const TRecord* Record = nullptr;

 private:
  // The user's pause request; not read back from the tool.
  bool FPaused = false;
  // The current runner, or none before the first run that is not simulated.
  std::unique_ptr<TConsoleRedirector> Console;
  std::vector<std::string> CommandsPassedToConsole;
  // The loaded file (see the operations above). Only loads and UseReport
  // change them.
  std::string FMKVFileName;
  vessora::LoadResult FLoadResult;
  bool FListedFromIdentification = false;
  bool FHasTags = false;
  TMkvInfo info;

  // The command line for one Extract call and the files it writes; sets
  // `*lastOutput` (when given) to the path built for the last usable entry.
  // Its outputs are claimed in `claims`; renames go to `renamed` (when
  // given). With `skipped`, outputs that exist are left out of the command
  // and appended there.
  PlannedCommand BuildCommand(std::string_view mode, std::string_view tracks,
                              const std::string& path, std::string* lastOutput,
                              TNameClaims& claims, std::vector<RenamedOutput>* renamed,
                              std::vector<std::string>* skipped = nullptr) const;
  // Claims for a run of this file: the source is its input.
  TNameClaims NewClaims() const;
  // Hands "mode=cmd" to the runner, making a new one when none is working.
  void QueueCommand(const std::string& mode, const std::string& cmd);
};

// The percentage of the latest progress line at the end of a tool's
// `output`: "Progress:" must begin among its last 19 characters; what
// follows it, trimmed and without its last character (the per cent sign),
// read as an integer. 0 when there is no such line or no valid number.
int ReadProgress(std::string_view output);

// The stem and extension (SplitExtension) an attachment's output name is
// made of, before cleaning: those of the stored name's last path component;
// an empty, ".", ".." or separator-only name gives "attachment_N" (N the
// item number) without extension.
std::pair<std::string, std::string> AttachmentNameParts(std::string_view storedName,
                                                        int itemNumber);

// The output-file name for an attachment's stored name: AttachmentNameParts
// made fit by ComposeOutputName (so "cover.jpg", "_bashrc", "attachment_4").
// A clash with another output keeps stem and extension: "font_2.ttf".
std::string SafeAttachmentFileName(std::string_view storedName, int itemNumber,
                                   NameRules rules = platform::NativeNameRules());

// A language value made safe for use inside a file name the same way;
// "eng" when nothing usable is left.
std::string SafeLanguagePart(std::string_view language,
                             NameRules rules = platform::NativeNameRules());

}  // namespace vessora
