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

// Watches over the outputs of one run: made just before the run starts (it
// notes which outputs exist then), asked once the run has ended.
class OutputGuard {
 public:
  OutputGuard() = default;
  explicit OutputGuard(RunPlan plan);

  const RunPlan& Plan() const { return FPlan; }

  // Removes the outputs of every command that did not finish (see
  // CommandResult::Finished; `results` holds the results of the plan's
  // commands in order, and a command without a result never ran), except
  // those that existed before the run: a file the user agreed to replace is
  // never deleted. Returns the paths removed. Call once, after the run.
  std::vector<std::string> RemovePartialOutputs(const std::vector<CommandResult>& results);

  // Everything that follows a run's end, in one step: waits until `runner`
  // has ended (after an abort, until its tool is gone), takes the error a
  // tool wrote into a redirected output file (chapters and tags: with
  // --redirect-output the tool prints its error there, not on the console),
  // removes the unfinished outputs and judges the run. Call once.
  FinishedRun Finish(TConsoleRedirector& runner);

  // The outputs of the commands that finished, as they exist now.
  std::vector<std::string> WrittenOutputs(const std::vector<CommandResult>& results) const;

 private:
  RunPlan FPlan;
  // Per command, per output: whether something stood there before the run.
  std::vector<std::vector<bool>> FExistedBefore;
};

}  // namespace vessora
