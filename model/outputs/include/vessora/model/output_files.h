#pragma once

// The one place that decides about the files an extraction writes: what they
// are called, which of them already exist (and so need the user's consent
// before they are replaced), and which must go again when a command was cut
// off or failed. The window and vessora-cli both go through here.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "vessora/model/record.h"
#include "vessora/platform/file_names.h"
#include "vessora/platform/staging.h"
#include "vessora/runner/console_redirector.h"
#include "vessora/runner/run_outcome.h"

namespace vessora {

using platform::NameRules;

// The longest file name the file systems we write to take, in their own
// measure (NameLength): 255 bytes under the POSIX rules, 255 UTF-16 code
// units under the Windows rules.
inline constexpr std::size_t kMaxFileNameLength = 255;

// The length of `name` as a file system under `rules` counts it: its bytes
// under the POSIX rules; its UTF-16 code units under the Windows rules (two
// for a character beyond U+FFFF, such as an emoji; one for every other
// character, and one for each byte that is no UTF-8).
std::size_t NameLength(std::string_view name, NameRules rules);

// The longest prefix of `text` whose NameLength under `rules` is at most
// `length`, ending on a character boundary (never inside a UTF-8 sequence).
std::string_view CutToLength(std::string_view text, std::size_t length, NameRules rules);

// `head` + `tail` + "." + `extension` (no dot when `extension` is empty) made
// fit to be ONE plain, visible file name under `rules`:
// - control characters (C0, DEL and C1) and bidirectional controls (U+061C,
//   U+200E, U+200F, U+202A..U+202E, U+2066..U+2069, which let a name show
//   another extension than it has) become '_'; under the Windows rules also
//   <>:"|?* and both slashes, and bytes that are no UTF-8;
// - the whole then goes through VisibleName;
// - when it is longer than kMaxFileNameLength (by the rules' measure,
//   NameLength), `head` is shortened (never inside a character) so that
//   `tail` and the extension survive. A tail or extension that alone would
//   not fit is shortened too.
// The result is never empty. Path separators are not looked at: callers
// pass parts that hold none.
std::string ComposeOutputName(std::string_view head, std::string_view tail = {},
                              std::string_view extension = {},
                              NameRules rules = platform::NativeNameRules());

// The longest prefix of `text` of at most `bytes` bytes that ends on a
// character boundary (never inside a UTF-8 sequence).
std::string_view CutToBytes(std::string_view text, std::size_t bytes);

// A whole name that Windows can hold as it is: under the Windows rules
// <>:"|?* and both slashes become '_' (a ':' would write into an alternate
// stream of another file, "cover.jpg:x"), each trailing dot or blank becomes '_' (Windows
// drops them, so "name." and "name. " would both land on "name"), and a
// device name (CON, PRN, AUX, NUL, COM0..COM9, LPT0..LPT9, also with the
// superscript digits, CONIN$, CONOUT$; in any case, with any extension and
// blanks before it: "nul.txt", "Com1 .srt") gets a '_' in front, since
// writing to it writes to the device. Under the POSIX rules `text` is
// returned as it is.
std::string WindowsSafeName(std::string text, NameRules rules = platform::NativeNameRules());

// A whole name made one that no file manager hides, on every system: a
// leading dot becomes '_' (a name of dots alone becomes as many '_'), then
// WindowsSafeName; an empty name becomes "_".
std::string VisibleName(std::string text, NameRules rules = platform::NativeNameRules());

// A whole stored name (an attachment's) made fit the same way, keeping the
// extension after its last dot.
std::string FitOutputName(std::string_view name, NameRules rules = platform::NativeNameRules());

// The stem and the extension (without its dot) of a name: split at the last
// dot; a leading dot starts the stem (".bashrc" has no extension).
std::pair<std::string, std::string> SplitExtension(std::string_view name);

// `name` as a file system under `rules` compares it: as it is for POSIX;
// for Windows with trailing dots and blanks dropped and every character
// upper-cased (platform::UpperCaseForNames). Two names with equal keys are
// one file there.
std::string ComparableName(std::string_view name, NameRules rules);

// The source's file name without folder and last extension, the {name} of
// output names: "/a/movie.mkv" -> "movie".
std::string SourceBaseName(const std::string& path);

// Whether `output` names the file `source`: the same path, or the same file
// reached another way (a linked folder, a hard link). An output must never
// be the source.
bool NamesSameFile(const std::string& output, const std::string& source);

// Why an output did not get the name it was meant to have.
enum class ClashWith {
  Input,   // the name is (or reaches) a file the run reads
  Output,  // another output of the run has that name already
};

struct RenamedOutput {
  std::string wanted;  // the full path it was meant to have
  std::string given;   // the full path it got instead
  ClashWith with = ClashWith::Output;
};

// Where an output comes from, for deciding what it may replace and for the
// record of outputs.
struct OutputOrigin {
  // What of its source it holds: "tracks=2", "attachments=1", "chapters",
  // "tags", "timestamps=2", "cuesheet"; ";mka" follows a track written as
  // a Matroska file of its own. Empty when unknown.
  std::string item;
  // Its name holds text the file chose (an attachment's stored name, a
  // track's title, a codec or language text under a template), or does not
  // start from the source's own name: such a name never replaces a file
  // that is not an earlier output of the same source, whatever the user
  // agreed to, since a file can name itself after anything in the folder
  // (a sibling episode, a subtitle the user downloaded).
  bool namedFromFile = false;
  // Written by its command only to be read by a later command of the same
  // run (a subtitle track that is converted to SRT): it stays in the
  // temporary folder and goes with it. It is never moved in, never asked
  // about, never listed as written, and a file at its name is left alone.
  bool intermediate = false;
};


// The files of one run that outputs must keep apart from: its inputs, which
// no output may land on, and the outputs given out so far, which no other
// output may share. Paths (absolute) are compared as the file system will
// see them:
// - by the identity of every existing folder on the way, so that a linked
//   folder or another spelling of a folder counts as that folder, with the
//   rest of the path compared under the rules (ComparableName per part);
// - for a path that exists already, by the file's own identity, so that a
//   hard link counts as the file it shares;
// - and as spelled, under the rules.
// Looks at the file system on every call: folders made between two calls
// are seen. Not thread-safe.
class TNameClaims {
 public:
  explicit TNameClaims(NameRules rules = platform::NativeNameRules());

  NameRules Rules() const { return FRules; }

  // A file that the run reads: no output may be it.
  void AddInput(const std::string& path);
  // What `path` would clash with; nullopt when it is free.
  std::optional<ClashWith> Clash(const std::string& path) const;
  // Takes `path` for an output.
  void Claim(const std::string& path);

  // The record of earlier runs that planning asks (none: nothing is known
  // of earlier runs), and the source whose outputs are planned next (an
  // absolute path; a batch sets it before each file). Not owned; must
  // outlive the claims' use.
  void UseRecord(const TRecord* record);
  void SetSource(const std::string& source);

  // The first of make(""), make("_2"), make("_3"), ... that is free (and
  // under `avoid`, when given, not refused by it), claimed; a rename is
  // appended to `renamed` (when given). `make` builds a full path from the
  // suffix to put before the extension. When the record holds an earlier
  // output of the source's `item` that was meant to be make("") and got
  // another name, that name is taken when it is free: a rerun of one file
  // of a season names its outputs as the season's run did.
  std::string ClaimFirstFree(const std::function<std::string(const std::string&)>& make,
                             std::vector<RenamedOutput>* renamed,
                             const std::function<bool(const std::string&)>& avoid = {},
                             const std::string& item = {});

  // Whether a run that keeps finished outputs takes the output at `path`
  // as done: only an earlier output of the current source that the record
  // holds as complete and that is unchanged since. A partial or changed
  // one is redone; a file the record does not know is kept, and the output
  // goes under another name when it is moved in.
  bool KeepsAsDone(const std::string& path) const;

 private:
  // The keys `path` is compared by; `*missingFolder` (when given) is set to
  // the topmost folder on the way that does not exist, if any.
  std::vector<std::string> Keys(const std::string& path, std::string* missingFolder) const;
  void AddOutputKeys(const std::string& path) const;
  void Refresh() const;

  NameRules FRules;
  const TRecord* FRecord = nullptr;
  std::string FSource;
  // The record's names for FSource's outputs: (item, wanted) -> path.
  std::map<std::pair<std::string, std::string>, std::string> FEarlierNames;
  std::set<std::string> FInputs;
  // Mutable: the file system may have changed since a claim (a folder
  // made), which a question finds out and notes.
  mutable std::set<std::string> FOutputs;
  // Claimed outputs below a folder that was missing, by that folder.
  mutable std::map<std::string, std::vector<std::string>> FPending;
};

// One command of an extraction run and the files it writes.
struct PlannedCommand {
  // "tracks", "attachments", "chapters" or "tags"; "batch" for a batch
  // file's single-pass command, which writes every output itself.
  std::string Mode;
  std::string CommandLine;  // empty when no entry of its call was usable
  std::vector<std::string> Outputs;  // full paths, in command-line order
  // Index for index with Outputs (may be shorter: an output without an
  // origin counts as named from the file, the careful choice).
  std::vector<OutputOrigin> Origins = {};
  // The command line that is run, when it differs from CommandLine: the
  // same words with every output in its temporary folder (OutputGuard::
  // Stage). Empty: CommandLine is run. Never shown: what the user sees and
  // copies names the final files.
  std::string RunLine = {};
};

// Whether output `k` of `command` is an intermediate file (see
// OutputOrigin::intermediate).
bool IsIntermediate(const PlannedCommand& command, std::size_t k);

// An extraction run as it will be queued: its commands in order.
struct RunPlan {
  std::vector<PlannedCommand> Commands;
  // Outputs that got another name than meant, because the name was an
  // input's or another output's: for the dry run and the preview to say.
  std::vector<RenamedOutput> Renamed;
  // Outputs that existed when the run was planned to take existing outputs
  // as done (resuming a run): no command writes them; they stay as they are.
  std::vector<std::string> Skipped;
  // The source ends before its segment does (LoadResult::incomplete): a
  // command that the tool ended at that end keeps what it wrote before it
  // (OutputGuard::Finish).
  bool sourceIncomplete = false;
  // Every output path of the run, in order (intermediate files left out).
  std::vector<std::string> AllOutputs() const;
};

// The outputs of `plan` that exist now (anything at that path, a dangling
// link included).
std::vector<std::string> ExistingOutputs(const RunPlan& plan);

// The record's stamp of what stands at `path` now (platform::StampOf);
// nullopt when nothing does.
std::optional<RecordStamp> RecordStampOf(const std::string& path);

// What a run of `source` may do with the files that stand at its outputs'
// names, decided before it starts.
struct ExistingFiles {
  // Files the run would replace: earlier outputs of the source, and files
  // at names of Vessora's own composition. Replacing them needs consent.
  std::vector<std::string> replaceable;
  // Files the run never replaces (a name from inside the file lands on a
  // file that is not an earlier output of the source): their outputs go
  // under the next free name.
  std::vector<std::string> keptAside;
  // What stood at each replaceable file when this was decided: a consent
  // covers exactly these files as they were.
  std::map<std::string, platform::FileStamp> stamps;
  // The replaceable files that are earlier outputs of the source (by the
  // record): a run that keeps finished outputs redoes these when they are
  // partial or changed, and keeps every other file.
  std::set<std::string> ours;
};
// Sorts the existing files at `plan`'s outputs. `record` (may be null)
// tells the earlier outputs of `source` from everything else.
ExistingFiles SortExistingFiles(const RunPlan& plan, const std::string& source,
                                const TRecord* record);

// An output that could not take its planned name when it was moved in (a
// file appeared there, or the one agreed to changed since): written under
// `given` instead, and the file at `wanted` kept.
struct RelocatedOutput {
  std::string wanted;
  std::string given;
};

// An output that went somewhere other than where its command wrote it, or
// nowhere at all because the same bytes stood there already.
struct PlacedOutput {
  std::size_t command = 0;  // the index of the command that wrote it
  // The index (in that command's Outputs) of the planned output it is, or
  // that it stands beside (".sub" beside ".idx"); Outputs.size() when it
  // belongs to none.
  std::size_t output = 0;
  std::string planned;   // the path the command wrote it under
  std::string path;      // where it is now
  bool unchanged = false;  // the same bytes stood at `path` already: nothing was written
};

// A run as it ended, once its outputs have been seen to.
struct FinishedRun {
  RunOutcome Outcome;
  std::vector<CommandResult> Results;  // of the plan's commands, in order
  std::vector<std::string> Removed;    // unfinished outputs that were removed
  std::vector<std::string> Written;    // outputs of the commands that finished, where they are
  // Outputs that were not written because the same bytes stood at their
  // name (or at the name they were meant to have) already; among Written.
  std::vector<std::string> Unchanged;
  // Outputs that went under another name than planned when they were
  // moved in, the file at the planned name kept.
  std::vector<RelocatedOutput> Relocated;
  // Every output file the finished commands produced (planned ones and
  // those a tool wrote beside them), with where it ended up.
  std::vector<PlacedOutput> Placed;
  // Text subtitles that keep their byte-order mark although the run was to
  // take it off (OutputGuard::TakeOffByteOrderMarks): "PATH: reason".
  std::vector<std::string> MarksKept;
};

// The start of the name of a temporary folder in which a run's outputs are
// written before they are moved over their final names:
// "<prefix><process id>-<process start time>-<number>" (the start time as
// platform::ProcessStartTime gives it, so that a later process given the
// same id tells the folder is not its own). A leading dot keeps it out of file
// managers' and media libraries' views while the tool writes into it; it is
// never an output itself (an output name never starts with it).
inline constexpr std::string_view kStagingFolderPrefix = ".vessora-tmp-";

// Removes the temporary folders (kStagingFolderPrefix) that processes which
// no longer run left in `folder` (a run that was killed, or a power loss),
// with what they hold: no process has the id in the name, or the one that
// has it started at another time. The older names "<prefix><process
// id>-<number>" count when no process has that id. Only real folders whose
// whole name has one of those forms count; a folder of a process that still
// runs (another window, another vessora-cli) is left alone. Returns the
// paths removed.
std::vector<std::string> RemoveStaleStagingFolders(const std::string& folder);

// Removes those of `folders` that are empty (a folder inside another
// first, so that one left empty by that goes too): the folders a run made
// for its outputs and left with nothing in them. Never a link, never
// anything in them.
void RemoveEmptyFolders(std::vector<std::string> folders);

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
  // `agreed`: the existing files the owner agreed to replace, as they were
  // when agreed (SortExistingFiles' stamps). Moving in replaces such a file
  // only while it is still the file agreed to; any other file at an
  // output's name is kept, and the output takes the next free name.
  explicit OutputGuard(RunPlan plan, std::map<std::string, platform::FileStamp> agreed = {});
  // Removes the temporaries of a staged run that never reached Finish.
  ~OutputGuard();
  OutputGuard(OutputGuard&& other) noexcept;
  OutputGuard& operator=(OutputGuard&& other) noexcept;
  OutputGuard(const OutputGuard&) = delete;
  OutputGuard& operator=(const OutputGuard&) = delete;

  // Text subtitles are to lose the UTF-8 byte-order mark the tool writes:
  // taken off while they are still staged, before they are moved in (or
  // compared with a file at their name), so that a run never rewrites a
  // file it did not write. Call before Finish.
  void TakeOffByteOrderMarks(bool takeOff) { FNoBom = takeOff; }

  // The plan as it is to be queued: after Stage, its commands carry their
  // RunLine.
  const RunPlan& Plan() const { return FPlan; }

  // Sends the run through temporary folders: removes stale ones
  // (RemoveStaleStagingFolders) from every folder the outputs go to, makes
  // one new temporary folder per command and output folder, and sets each
  // command's RunLine (a later command that reads an earlier command's
  // output reads it where that command wrote it). Returns "" or why a
  // temporary folder could not be made; then nothing is staged, what was
  // made is removed, and the run must not start. Only when no output
  // exists yet (nothing can be lost) does such a run go ahead unstaged, so
  // that the tool says why it cannot write there (not a run with
  // intermediate files). Call once, before the run starts.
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
  // lines). A file that cannot be moved into place fails its command. Of a
  // staged run over a source cut short (RunPlan::sourceIncomplete), a
  // command the tool ended where the file ends is not a failure: one that
  // had extracted up to that end ends with warnings and its files are put
  // in place; one that broke off inside the cut element (the tool's
  // "EOF in readFully") ends with warnings too, its files removed. Call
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

  // Moves the finished staged command `index`'s files into place, never
  // over a file that was not agreed to (see the constructor): a file that
  // holds the same bytes is left as it is, any other takes the next free
  // name. None, or why not with its data in `detail` (the folder in the
  // way, the system's reason).
  RunFailure MoveIntoPlace(std::size_t index, std::string& detail, FinishedRun& run);
  void RemoveTemporaries();

  RunPlan FPlan;
  std::map<std::string, platform::FileStamp> FAgreed;
  bool FNoBom = false;
  // Per command, per output: whether something stood there before the run.
  std::vector<std::vector<bool>> FExistedBefore;
  // Per command, once staged; empty when not.
  std::vector<CommandStaging> FStaging;
};

}  // namespace vessora
