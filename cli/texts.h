#pragma once

// Every sentence vessora-cli shows for what the core reports, in one place.
// The core hands back codes with their data; these turn them into the
// command line's words (UTF-8).
//
// Each sentence is one literal with numbered placeholders (%1 ... %9, see
// Fill), never glued from pieces, so that it can be translated as a whole
// and its parts reordered.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "vessora/model/batch_inputs.h"
#include "vessora/model/batch_items.h"
#include "vessora/model/batch_names.h"
#include "vessora/model/batch_profile.h"
#include "vessora/model/batch_rules.h"
#include "vessora/model/batch_run.h"
#include "vessora/model/item_list.h"
#include "vessora/model/load_result.h"
#include "vessora/model/record.h"
#include "vessora/runner/run_outcome.h"

namespace vessora::cli::texts {

// `pattern` with %1 ... %9 replaced by the values, in one pass: a value that
// itself holds "%1" stays as it is. A placeholder without its value, and a
// "%" before anything but a digit 1-9, stay as written.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// Why a file could not be opened: "文件不存在！", "mkvinfo 出错: <line>", ...
// Empty for LoadStatus::Loaded.
std::string LoadFailure(const LoadResult& result);

// The list came from mkvmerge's identification because the report
// disagreed with it.
std::string ListedFromIdentificationNote();
// The file is cut short; what is listed is what the tools could read.
std::string IncompleteFileNote();

// A line of the item list: "轨道 1: video, V_MPEG4/ISO/AVC [und]  ",
// "附件: cover.jpg, image/jpeg, 1234 字节 ", "章节: 3".
std::string ItemCaption(const ListedItem& item);
// The captions of all lines, in order.
std::vector<std::string> ItemCaptions(const TrackItems& items);

// The kind as people read it: 视频, 音频, 字幕, 附件, 章节, 标签, 时间码, CUE 表.
std::string KindDisplayName(ItemKind kind);
// A short caption of a batch item: "音频 2 [jpn] Kommentar", "附件 1
// cover.jpg", "章节". Names from the file have their control characters
// escaped.
std::string DescribeItem(const BatchItem& item);

// `paths` for a message: their file names one per line, at most `maxShown`
// of them, then "… 等 N 个文件" when there are more.
std::string DescribeFiles(const std::vector<std::string>& paths, std::size_t maxShown = 10);

// What made a run fail (or the tool's warning): the tool's line, "exit
// status 1", "无法移入输出文件: ..." and so on; empty when there is nothing.
std::string RunDetail(const RunOutcome& outcome);
// A run that failed on a full disk (RunOutcome::diskFull): "磁盘已满: <folder>
// 上只剩 0 字节", with the bytes left when that was found.
std::string DiskFull(const RunOutcome& outcome);
// What a failed run is said to have failed of: DiskFull on a full disk
// (the tool's own line is then only a detail), else RunDetail.
std::string RunFailureMessage(const RunOutcome& outcome);
// The output folder takes no new file from this user: "你无权写入此文件夹: <folder>".
std::string OutputFolderNotWritable(std::string_view folder);
// The status line after a run: "提取成功!", "提取失败: <detail>" (the
// detail being RunFailureMessage), "中止.", ...
std::string RunStatus(const RunOutcome& outcome);
// The progress line while a command runs: "提取 tracks: 40% ".
std::string RunProgress(std::string_view queueItem, int percent);
// The progress line while a batch file is read in full for its track
// sizes: "读取轨道大小 ep1.mkv: 40% ".
std::string ReadingSizesProgress(std::string_view file, int percent);
// After a run that left unfinished outputs, which were removed.
std::string RemovedPartialOutputs(std::size_t count);
// The same for one file of a batch.
std::string RemovedPartialOutputsOf(std::string_view file, std::size_t count);
// An output could not take its name: the file there was kept (it is not
// one the run could replace, or it changed since it was agreed to), and
// the output was written as `given`.
std::string KeptAndWrittenElsewhere(std::string_view wanted, std::string_view given);
// Outputs found at their names with the same bytes: nothing was written.
std::string UnchangedOutputs(std::size_t count);
// An extraction cannot use the record of outputs at `path` for `reason`:
// it goes on, treating every existing file as unknown.
std::string RunRecordUnavailable(std::string_view path, std::string_view reason);
// Nothing was chosen to extract.
std::string NothingToExtract();
// Writing to standard output failed; `reason` is the system's.
std::string StandardOutputFailed(std::string_view reason);
// The folder named for the outputs (`path`) is a regular file.
std::string OutputFolderIsAFile(std::string_view path);

// Why a --select text is no rule, and why a --name template cannot be used.
std::string RuleProblem(const vessora::RuleProblem& problem);
std::string TemplateProblem(const vessora::TemplateProblem& problem);

// A path given for a batch that gave no file: "<path>: 文件夹中没有 Matroska 文件".
std::string InputProblem(const vessora::InputProblem& problem);

// A batch file's outcome with its detail (BatchDetailText): "成功",
// "失败: <detail>", ...
std::string BatchOutcome(BatchFileOutcome outcome, std::string_view detail);
// The detail beside a batch file's outcome; empty when there is none.
std::string BatchDetailText(const BatchDetail& detail);
// "23 个文件成功, 1 个失败" (with the warned, skipped and not run counts
// when there are any).
std::string BatchSummary(const BatchSnapshot& snapshot);

// How a recorded run ended, for `history`: "成功", "失败: <error line>", ...
// `errorLine` (the tool's line, or empty) is added to the outcomes that
// can have one (warnings, failed).
std::string RecordedOutcomeText(RecordedOutcome outcome, std::string_view errorLine);
// The mark beside a recorded output that was not written in full.
std::string IncompleteOutputMark();
// The record of outputs at `path` cannot be used, for `reason` (SQLite's
// or the system's words).
std::string RecordUnavailable(std::string_view path, std::string_view reason);

// vessora-cli convert: why an SRT file was not written.
std::string ConvertOutputExists(std::string_view path);
std::string ConvertUnknownFormat(std::string_view path);
std::string ConvertOutputIsInput(std::string_view path);
std::string ConvertNoOcr();
std::string ConvertUnreadable(std::string_view path);
// `language`: Tesseract's name ("chi_tra"); `package`: the Debian package
// that installs it; `file`: its data file.
std::string ConvertNoLanguageData(std::string_view language, std::string_view package,
                                  std::string_view file);
std::string ConvertOcrFailed(std::string_view language);
// `line`: the number of the first line that shows it (may be empty).
std::string ConvertNotInFormat(std::string_view path, std::string_view line);
// Profiles. There is no profile `name` in the settings file at `path`.
std::string NoSuchProfile(std::string_view name, std::string_view path);
// The profile `name` cannot be used for `reason` (ProfileProblemText).
std::string ProfileUnusable(std::string_view name, std::string_view reason);
// Why a profile's stored values make no profile: "Rule2: <why>", ...
std::string ProfileProblemText(const ProfileProblem& problem);
// The profile `name` was stored in the settings file at `path`.
std::string ProfileSaved(std::string_view name, std::string_view path);
// The profile could not be stored in the settings file at `path`.
std::string ProfileNotSaved(std::string_view path, std::string_view reason);
// `name` cannot name a profile (IsProfileName).
std::string NotAProfileName(std::string_view name);
// A profile is saved from a command without selection rules.
std::string ProfileNeedsRules();

// The watch. It watches the folder `path` (with its subfolders).
std::string Watching(std::string_view path);
// The folder `path` cannot be watched, for `reason` (the system's).
std::string CannotWatch(std::string_view path, std::string_view reason);
// `path` was given as a folder to watch but is none.
std::string NotAFolder(std::string_view path);
// The watch was given no folder, and its profile names none.
std::string NoFoldersToWatch();
// The watch was given no selection rules.
std::string WatchNeedsRules();

// The hook. It was not started by Sonarr or Radarr (no event type).
std::string NotStartedByMediaManager();
// `program`'s import event named no file.
std::string NoFileInEvent(std::string_view program);

}  // namespace vessora::cli::texts
