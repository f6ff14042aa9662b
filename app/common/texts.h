#pragma once

// Every sentence the windows show for what the core reports, in one place.
// The core hands back codes with their data; these turn them into the
// windows' words.
//
// Each sentence is one literal with numbered placeholders (%1 ... %9,
// filled by QString::arg in one pass), never glued from pieces, so that it
// can be translated as a whole and its parts reordered.

#include <QString>
#include <QStringList>

class QWidget;
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vessora/i18n/language.h"
#include "vessora/model/batch_inputs.h"
#include "vessora/model/batch_items.h"
#include "vessora/model/batch_names.h"
#include "vessora/model/batch_rules.h"
#include "vessora/model/batch_run.h"
#include "vessora/model/item_list.h"
#include "vessora/model/load_result.h"
#include "vessora/runner/run_outcome.h"

namespace vessora::texts {

// Why a file could not be opened: "文件不存在！", "mkvinfo 出错: <line>", ...
// Empty for LoadStatus::Loaded.
QString LoadFailure(const LoadResult& result);

// The list came from mkvmerge's identification because the report
// disagreed with it.
QString ListedFromIdentificationNote();
// The file is cut short; what is listed is what the tools could read.
QString IncompleteFileNote();

// A line of the item list: "轨道 1: video, V_MPEG4/ISO/AVC [und]  ",
// "附件: cover.jpg, image/jpeg, 1234 字节 ", "章节: 3".
QString ItemCaption(const ListedItem& item);

// The kind as people read it: 视频, 音频, 字幕, 附件, 章节, 标签, 时间码, CUE 表.
QString KindDisplayName(ItemKind kind);
// A short caption of a batch item for a table cell: "音频 2 [jpn]
// Kommentar", "附件 1 cover.jpg", "章节". Names from the file have their
// control characters escaped.
QString DescribeItem(const BatchItem& item);
// The captions of the items of `contents` at `indexes`.
QStringList DescribeItems(const FileContents& contents, const std::vector<std::size_t>& indexes);

// The name of a language value (a code in any of its spellings, or a BCP 47
// tag) in `language`: "法语 / French" in Simplified Chinese (LanguageLabel),
// "法語 / French" in Traditional Chinese, "French" in English (which shows
// no Han); a tag keeps its value after the name ("法语 / French (fr-CA)").
// Chinese is named as its readers name it: by its script where the value
// states one ("简体中文 / Simplified Chinese (zh-Hans)", "繁體中文 /
// Traditional Chinese (zh-TW)"), else "中文 / Chinese"; Cantonese "粤语",
// Mandarin "普通话". Empty for a value iso-codes does not know.
QString LanguageName(const std::string& value, i18n::Language language);

// Everything known about one item, a few short lines for a tooltip, each
// line only when its value is known. A track: kind, number and codec; its
// language ("eng / en-US") with the language's name (in English, or
// "英语 / English" in Simplified, "英文 / English" in Traditional Chinese);
// its name; the flags
// that are set ("Flags: none" when none is); picture size or channels and
// sampling frequency; delay in ms; duration (the track's own, else
// `fileDurationNs` as the file's); size (human unit and exact bytes), bit rate and frames.
// An attachment: name, MIME type, size, description. Chapters: their count
// when `chapterCount` is not negative. Plain text; names from the file
// have their control characters escaped. Show it with DetailsToolTip.
QString ItemDetails(const BatchItem& item, std::optional<std::uint64_t> fileDurationNs = std::nullopt,
                    int chapterCount = -1);
// `text` as a tooltip that Qt shows line for line: escaped rich text, so
// that a name from a file that looks like markup stays a name; a line too
// long for the screen (a long name) wraps.
QString DetailsToolTip(const QString& text);
// `blocks` (each an item's ItemDetails, or a path) as one such tooltip,
// a blank line between them, of at most about `maxLines` lines: the first
// blocks that fit (the first one always), then "… and N more".
QString DetailsToolTip(const QStringList& blocks, int maxLines);
// How many lines a tooltip shown over `widget` may have to fit its
// screen, with room to spare for lines that wrap.
int ToolTipLines(const QWidget* widget);

// The text subtitles whose byte order mark stays (BomRemoval::failed,
// "PATH: reason" each), one "Cannot remove the byte order mark: ..." line
// each.
QString ByteOrderMarksKept(const std::vector<std::string>& failed);
// Outputs that could not take their names, one line each: the file there
// was kept and the output written under another name.
QString KeptAndWrittenElsewhere(const std::vector<RelocatedOutput>& relocated);
// Outputs found at their names with the same bytes: nothing was written.
QString UnchangedOutputs(std::size_t count);
// The record of outputs at `path` cannot be used for `reason`.
QString RecordUnavailable(const std::string& path, const std::string& reason);

// `paths` for a message: their file names one per line, at most `maxShown`
// of them, then "… 等 N 个文件" when there are more.
QString DescribeFiles(const std::vector<std::string>& paths, std::size_t maxShown = 10);

// What made a run fail (or the tool's warning): the tool's line, "exit
// status 1", "无法移入输出文件: ..." and so on; empty when there is nothing.
QString RunDetail(const RunOutcome& outcome);
// A run that failed on a full disk (RunOutcome::diskFull): "磁盘已满: <folder>
// 上只剩 0 字节", with the bytes left when that was found.
QString DiskFull(const RunOutcome& outcome);
// What a failed run is said to have failed of, in the status line and the
// failure box: DiskFull on a full disk (the tool's own line is then only
// behind the box's details button), else RunDetail.
QString RunFailureMessage(const RunOutcome& outcome);
// The output folder takes no new file from this user: "你无权写入此文件夹: <folder>".
QString OutputFolderNotWritable(const std::string& folder);
// The status line after a run: "提取成功!", "提取失败: <detail>" (the
// detail being RunFailureMessage), "中止.", ...
QString RunStatus(const RunOutcome& outcome);

// Why a rule text is no rule, and why a name template cannot be used.
QString RuleProblem(const vessora::RuleProblem& problem);
QString TemplateProblem(const vessora::TemplateProblem& problem);
// The same template problem as the batch window's preview and box say it:
// "命名模板有误: <problem>".
QString TemplateProblemMessage(const vessora::TemplateProblem& problem);

// A path given for a batch that gave no file: "<path>: 文件夹中没有 Matroska 文件".
QString InputProblem(const vessora::InputProblem& problem);
QStringList InputProblems(const std::vector<vessora::InputProblem>& problems);

// A file of the batch that could not be read, before any run: "无法读取: <why>".
QString CannotRead(const QString& why);

// A batch file's outcome with its detail (BatchDetailText): "成功",
// "失败: <detail>", ...
QString BatchOutcome(BatchFileOutcome outcome, const QString& detail);
// The detail beside a batch file's outcome; empty when there is none.
QString BatchDetailText(const BatchDetail& detail);
// "23 个文件成功, 1 个失败" (with the warned, skipped and not run counts
// when there are any).
QString BatchSummary(const BatchSnapshot& snapshot);

}  // namespace vessora::texts
