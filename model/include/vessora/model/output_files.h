#pragma once

// The one place that decides about the files an extraction writes: what they
// are called, which of them already exist (and so need the user's consent
// before they are replaced), and which must go again when a command was cut
// off or failed. The window and vessora-cli both go through here.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "vessora/runner/console_redirector.h"
#include "vessora/runner/run_outcome.h"

namespace vessora {

// The longest file name the file systems we write to take, in bytes.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// `head` + `tail` + "." + `extension` (no dot when `extension` is empty) made
// fit to be ONE file name: control characters (C0, DEL and C1) become '_',
// and when the whole is longer than kMaxFileNameBytes, `head` is shortened
// (never inside a UTF-8 sequence) so that `tail` and the extension survive.
// A tail or extension that alone would not fit is shortened too. The result
// is never empty. Path separators are not looked at: callers pass parts that
// hold none.
std::string ComposeOutputName(std::string_view head, std::string_view tail = {},
                              std::string_view extension = {});

// The longest prefix of `text` of at most `bytes` bytes that ends on a
// character boundary (never inside a UTF-8 sequence).
std::string_view CutToBytes(std::string_view text, std::size_t bytes);

// On Windows, a name holding one of <>:"|?* fails, or worse, ":" writes
// into an alternate stream of another file ("cover.jpg:x"): each becomes
// '_' there. Elsewhere they are ordinary characters and `text` is returned
// as it is.
std::string WindowsSafeName(std::string text);

// A whole stored name (an attachment's) made fit the same way, keeping the
// extension after its last dot.
std::string FitOutputName(std::string_view name);

// The source's file name without folder and last extension, the {name} of
// output names: "/a/movie.mkv" -> "movie".
std::string SourceBaseName(const std::string& path);

// Whether `output` names the file `source`: the same path, or the same file
// reached another way (such as through a linked folder). An output must
// never be the source.
bool NamesSameFile(const std::string& output, const std::string& source);

// One command of an extraction run and the files it writes.
struct PlannedCommand {
  // "tracks", "attachments", "chapters" or "tags"; "batch" for a batch
  // file's single-pass command, which writes every output itself.
  std::string Mode;
  std::string CommandLine;  // empty when no entry of its call was usable
  std::vector<std::string> Outputs;  // full paths, in command-line order
  // The command line that is run, when it differs from CommandLine: the
  // same words with every output in its temporary folder (OutputGuard::
  // Stage). Empty: CommandLine is run. Never shown: what the user sees and
  // copies names the final files.
  std::string RunLine = {};
};

// An extraction run as it will be queued: its commands in order.
struct RunPlan {
  std::vector<PlannedCommand> Commands;
  // Every output path of the run, in order.
  std::vector<std::string> AllOutputs() const;
};

// The outputs of `plan` that exist now (anything at that path, a dangling
// link included): replacing them needs the user's consent.
std::vector<std::string> ExistingOutputs(const RunPlan& plan);

// A short list of `paths` for a message: their file names one per line, at
// most `maxShown` of them; when there are more, a last line
// "… 等 N 个文件" with N the number of all of them.
std::string DescribeFiles(const std::vector<std::string>& paths, std::size_t maxShown = 10);

// A run as it ended, once its outputs have been seen to.
struct FinishedRun {
  RunOutcome Outcome;
  std::vector<CommandResult> Results;  // of the plan's commands, in order
  std::vector<std::string> Removed;    // unfinished outputs that were removed
  std::vector<std::string> Written;    // outputs of the commands that finished
};

// The start of the name of a temporary folder in which a run's outputs are
// written before they are moved over their final names:
// "<prefix><process id>-<number>". A leading dot keeps it out of file
// managers' and media libraries' views while the tool writes into it; it is
// never an output itself (an output name never starts with it).
inline constexpr std::string_view kStagingFolderPrefix = ".vessora-tmp-";

// Removes the temporary folders (kStagingFolderPrefix) that processes which
// no longer run left in `folder` (a run that was killed, or a power loss),
// with what they hold. Only real folders whose whole name has that form
// count; a folder of a process that still runs (another window, another
// vessora-cli) is left alone. Returns the paths removed.
std::vector<std::string> RemoveStaleStagingFolders(const std::string& folder);

// Watches over the outputs of one run: made just before the run starts (it
// notes which outputs exist then), asked once the run has ended.
//
// A staged run (Stage) never leaves a cut file under a final name: the tool
// writes into a temporary folder beside each output (same file system, same
// file names, so that the files a tool adds beside a name, such as VobSub's
// .sub beside its .idx, come along), and only a command that finished has
// its files moved over their final names, one rename each. A command that
// failed, was aborted or never ran leaves every earlier file as it was, and
// its temporary folders are removed.
class OutputGuard {
 public:
  OutputGuard() = default;
  explicit OutputGuard(RunPlan plan);
  // Removes the temporaries of a staged run that never reached Finish.
  ~OutputGuard();
  OutputGuard(OutputGuard&& other) noexcept;
  OutputGuard& operator=(OutputGuard&& other) noexcept;
  OutputGuard(const OutputGuard&) = delete;
  OutputGuard& operator=(const OutputGuard&) = delete;

  // The plan as it is to be queued: after Stage, its commands carry their
  // RunLine.
  const RunPlan& Plan() const { return FPlan; }

  // Sends the run through temporary folders: removes stale ones
  // (RemoveStaleStagingFolders) from every folder the outputs go to, makes
  // one new temporary folder per command and output folder, and sets each
  // command's RunLine. Returns "" or why a temporary folder could not be
  // made; then nothing is staged, what was made is removed, and the run
  // must not start. Only when no output exists yet (nothing can be lost)
  // does such a run go ahead unstaged, so that the tool says why it cannot
  // write there. Call once, before the run starts.
  std::string Stage();
  bool Staged() const { return !FStaging.empty(); }

  // Unstaged runs: removes the outputs of every command that did not finish (see
  // CommandResult::Finished; `results` holds the results of the plan's
  // commands in order, and a command without a result never ran), except
  // those that existed before the run: a file the user agreed to replace is
  // never deleted. Returns the paths removed. Call once, after the run.
  std::vector<std::string> RemovePartialOutputs(const std::vector<CommandResult>& results);

  // Everything that follows a run's end, in one step: waits until `runner`
  // has ended (after an abort, until its tool is gone), takes the error a
  // tool wrote into a redirected output file (chapters and tags: with
  // --redirect-output the tool prints its error there, not on the console),
  // moves the finished commands' files into place (staged) or removes the
  // unfinished outputs (unstaged), and judges the run. The results name the
  // final files, never the temporary ones (command lines, output, error
  // lines). A file that cannot be moved into place fails its command. Call
  // once.
  FinishedRun Finish(TConsoleRedirector& runner);

  // The outputs of the commands that finished, as they exist now.
  std::vector<std::string> WrittenOutputs(const std::vector<CommandResult>& results) const;

 private:
  // One temporary folder of a staged command: where its files go in the end.
  struct StagingFolder {
    std::string folder;     // the final folder, ending in a separator
    std::string temporary;  // the temporary folder in it, ending in a separator
  };
  struct CommandStaging {
    std::vector<StagingFolder> folders;
    std::vector<std::string> outputs;  // per output: its temporary path
  };

  // Moves the finished staged command's files into place; "" or why not.
  std::string MoveIntoPlace(const CommandStaging& staging);
  void RemoveTemporaries();

  RunPlan FPlan;
  // Per command, per output: whether something stood there before the run.
  std::vector<std::vector<bool>> FExistedBefore;
  // Per command, once staged; empty when not.
  std::vector<CommandStaging> FStaging;
};

}  // namespace vessora
