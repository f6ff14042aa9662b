#include "texts.h"

#include <algorithm>
#include <cstdio>

#include "vessora/model/escape.h"
#include "vessora/platform/system.h"

namespace vessora::cli::texts {
namespace {

std::string Number(long long value) { return std::to_string(value); }

std::string FileNameOf(const std::string& path) {
  const std::size_t cut = path.find_last_of(platform::PathSeparator());
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The words a list of choices shows: "video, audio, ...", "{name} {track} ...".
std::string KindWords() {
  std::string words;
  for (ItemKind kind : kAllItemKinds) {
    if (!words.empty()) words += ", ";
    words += KindName(kind);
  }
  return words;
}

std::string PlaceholderWords() {
  std::string words;
  for (std::string_view name : kNamePlaceholders) {
    if (!words.empty()) words += ' ';
    words.append("{").append(name).append("}");
  }
  return words;
}

}  // namespace

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const std::size_t index = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (index < values.size()) {
        text.append(values.begin()[index]);
        ++i;
        continue;
      }
    }
    text += c;
  }
  return text;
}

std::string LoadFailure(const LoadResult& result) {
  switch (result.status) {
    case LoadStatus::Loaded: return {};
    case LoadStatus::Missing: return "文件不存在！";
    case LoadStatus::Folder: return "这是一个文件夹，不是文件！";
    case LoadStatus::NotAFile: return "这不是一个普通文件！";
    case LoadStatus::PermissionDenied: return "没有读取该文件的权限！";
    case LoadStatus::NotMatroska:
      if (!result.detail.empty())
        return Fill("这不是 Matroska 文件（mkvmerge 识别为 %1）！", {result.detail});
      return "mkvinfo 无法识别该文件！";
    case LoadStatus::Damaged: return "文件已损坏或不完整！";
    case LoadStatus::ToolFailed:
      if (result.signal != 0)
        return Fill(result.tool == LoadResult::Tool::Mkvmerge ? "mkvinfo 出错: mkvmerge 被信号 %1 终止"
                                                              : "mkvinfo 出错: 被信号 %1 终止",
                    {Number(result.signal)});
      return Fill("mkvinfo 出错: %1", {result.detail});
  }
  return {};
}

std::string ListedFromIdentificationNote() {
  return "文件报告与 mkvmerge 的识别结果不一致，已按 mkvmerge 的识别结果列出。";
}

std::string IncompleteFileNote() {
  return "文件不完整（可能未下载完），只列出了工具能读到的部分。";
}

std::string ItemCaption(const ListedItem& item) {
  switch (item.kind) {
    case ListedItem::Kind::Track:
      if (item.type == "audio")
        return Fill("轨道 %1: %2, %3 [%4] %5 (%6ch, %7hz)",
                    {item.number, item.type, item.codec, item.language, item.name, item.channels,
                     item.samplingFrequency});
      return Fill("轨道 %1: %2, %3 [%4] %5 ",
                  {item.number, item.type, item.codec, item.language, item.name});
    case ListedItem::Kind::Attachment:
      if (!item.description.empty())
        return Fill("附件: %1, %2, %3 字节 (%4)",
                    {item.fileName, item.mimeType, item.size, item.description});
      return Fill("附件: %1, %2, %3 字节 ", {item.fileName, item.mimeType, item.size});
    case ListedItem::Kind::Chapters:
      return Fill("章节: %1", {Number(item.chapterCount)});
  }
  return {};
}

std::vector<std::string> ItemCaptions(const TrackItems& items) {
  std::vector<std::string> captions;
  for (const ListedItem& item : items.Items) captions.push_back(ItemCaption(item));
  return captions;
}

std::string KindDisplayName(ItemKind kind) {
  switch (kind) {
    case ItemKind::Video: return "视频";
    case ItemKind::Audio: return "音频";
    case ItemKind::Subtitles: return "字幕";
    case ItemKind::Attachment: return "附件";
    case ItemKind::Chapters: return "章节";
    case ItemKind::Tags: return "标签";
    case ItemKind::Timestamps: return "时间码";
    case ItemKind::CueSheet: return "CUE 表";
  }
  return {};
}

std::string DescribeItem(const BatchItem& item) {
  const std::string kind = KindDisplayName(item.kind);
  if (IsTrackKind(item.kind)) {
    const std::string& language = item.languageBcp47.empty() ? item.language : item.languageBcp47;
    if (item.trackName.empty()) return Fill("%1 %2 [%3]", {kind, Number(item.number), language});
    return Fill("%1 %2 [%3] %4",
                {kind, Number(item.number), language, EscapeControlCharacters(item.trackName)});
  }
  if (item.kind == ItemKind::Attachment) {
    if (item.storedName.empty()) return Fill("%1 %2", {kind, Number(item.number)});
    return Fill("%1 %2 %3", {kind, Number(item.number), EscapeControlCharacters(item.storedName)});
  }
  return kind;
}

std::string DescribeFiles(const std::vector<std::string>& paths, std::size_t maxShown) {
  std::string text;
  const std::size_t shown = std::min(paths.size(), maxShown);
  for (std::size_t i = 0; i < shown; ++i) {
    if (!text.empty()) text += '\n';
    text += FileNameOf(paths[i]);
  }
  if (paths.size() > shown) {
    if (!text.empty()) text += '\n';
    text += Fill("… 等 %1 个文件", {Number(static_cast<long long>(paths.size()))});
  }
  return text;
}

std::string RunDetail(const RunOutcome& outcome) {
  switch (outcome.cause) {
    case RunFailure::None:
    case RunFailure::ToolLine:
    case RunFailure::NotStaged: return outcome.detail;
    case RunFailure::Signal: return Fill("mkvextract ended by signal %1", {Number(outcome.number)});
    case RunFailure::ExitStatus: return Fill("exit status %1", {Number(outcome.number)});
    case RunFailure::CrashStatus: {
      char code[16];
      std::snprintf(code, sizeof code, "0x%08llX", static_cast<unsigned long long>(outcome.number));
      return Fill("exit status %1", {code});
    }
    case RunFailure::PipeError: return "Pipe Error.";
    case RunFailure::ProcessError: return "Process Error.";
    case RunFailure::NothingReplaced: return "未替换任何文件: 同一次提取的其他命令失败";
    case RunFailure::ShortWrite:
      return Fill("无法移入输出文件: 写入不完整 (磁盘已满?): %1", {outcome.detail});
    case RunFailure::FolderInTheWay:
      return Fill("无法移入输出文件: 已有同名文件夹: %1", {outcome.detail});
    case RunFailure::NotMovedIn: return Fill("无法移入输出文件: %1", {outcome.detail});
  }
  return outcome.detail;
}

std::string RunStatus(const RunOutcome& outcome) {
  switch (outcome.kind) {
    case RunOutcomeKind::Success: return "提取成功!";
    case RunOutcomeKind::Warnings: return "提取完成，但有警告。";
    case RunOutcomeKind::Failed:
    case RunOutcomeKind::PipeError:
    case RunOutcomeKind::ProcessError:
      return Fill(outcome.diskFull ? "提取失败 (磁盘已满): %1" : "提取失败: %1", {RunDetail(outcome)});
    case RunOutcomeKind::Aborted: return "中止.";
    case RunOutcomeKind::NoOutcome: return "Error.";
  }
  return "Error.";
}

std::string RunProgress(std::string_view queueItem, int percent) {
  return Fill("提取 %1: %2% ", {queueItem, Number(percent)});
}

std::string RemovedPartialOutputs(std::size_t count) {
  return Fill("已删除 %1 个不完整的输出文件。", {Number(static_cast<long long>(count))});
}

std::string RemovedPartialOutputsOf(std::string_view file, std::size_t count) {
  return Fill("%1: 已删除 %2 个不完整的输出文件。", {file, Number(static_cast<long long>(count))});
}

std::string NothingToExtract() { return "轨道列表中无提取项目!"; }

std::string RuleProblem(const vessora::RuleProblem& problem) {
  switch (problem.code) {
    case RuleError::Empty: return "规则为空：请写出项目类型，例如 subtitles:chi";
    case RuleError::NoKind: return "规则缺少项目类型（任意类型写 *）";
    case RuleError::EmptyKind: return "规则中有空的项目类型";
    case RuleError::UnknownKind:
      return Fill("未知的项目类型“%1”（可用: %2）", {problem.word, KindWords()});
    case RuleError::EmptyLanguage: return "规则中有空的语言";
    case RuleError::UnknownLanguage:
      return Fill("未知的语言“%1”（请写 ISO 639 代码如 chi、fre，或 BCP 47 标签如 zh-Hans）",
                  {problem.word});
    case RuleError::EmptyCondition: return "规则中有空的条件（两个分号之间）";
    case RuleError::CodecTwice: return "规则中 codec 条件重复";
    case RuleError::EmptyCodecPrefix: return "规则中有空的编码前缀";
    case RuleError::NameTwice: return "规则中 name 条件重复";
    case RuleError::NoNameWords: return "规则中 name= 后没有词";
    case RuleError::DefaultTwice: return "规则中 default 条件重复";
    case RuleError::ForcedTwice: return "规则中 forced 条件重复";
    case RuleError::UnknownCondition:
      return Fill("未知的规则条件“%1”（可用: codec=前缀, name=词, default, !default, forced, !forced）",
                  {problem.word});
  }
  return {};
}

std::string TemplateProblem(const vessora::TemplateProblem& problem) {
  switch (problem.code) {
    case TemplateError::UnclosedBrace: return "模板中的“{”没有对应的“}”";
    case TemplateError::UnknownPlaceholder:
      return Fill("未知的占位符 {%1}（可用: %2）", {problem.word, PlaceholderWords()});
    case TemplateError::LoneClosingBrace: return "模板中的“}”没有对应的“{”（字面的花括号写作 {{ 和 }}）";
    case TemplateError::DriveLetter: return "模板不能以盘符开头：输出只能在输出文件夹之内";
    case TemplateError::EmptyFolderName: return "模板中有空的文件夹名（开头、结尾或连续的 /）";
    case TemplateError::DotFolder: return "模板中不能有“.”或“..”：输出只能在输出文件夹之内";
  }
  return {};
}

std::string InputProblem(const vessora::InputProblem& problem) {
  switch (problem.code) {
    case InputProblem::Code::UnreadableFolder:
      return Fill("%1: 无法读取文件夹（%2）", {problem.path, problem.reason});
    case InputProblem::Code::NoMatroskaFiles:
      return Fill("%1: 文件夹中没有 Matroska 文件", {problem.path});
    case InputProblem::Code::CannotLoad:
      return Fill("%1: %2", {problem.path, LoadFailure(problem.load)});
  }
  return {};
}

std::string BatchOutcome(BatchFileOutcome outcome, std::string_view detail) {
  const bool with = !detail.empty();
  switch (outcome) {
    case BatchFileOutcome::Pending: return "等待中";
    case BatchFileOutcome::Succeeded: return "成功";
    case BatchFileOutcome::Warnings: return with ? Fill("完成，但有警告: %1", {detail}) : "完成，但有警告";
    case BatchFileOutcome::NothingSelected: return "没有符合规则的项目";
    case BatchFileOutcome::LoadFailed: return with ? Fill("无法读取: %1", {detail}) : "无法读取";
    case BatchFileOutcome::OutputsExist: return "输出文件已存在";
    case BatchFileOutcome::Failed: return with ? Fill("失败: %1", {detail}) : "失败";
    case BatchFileOutcome::Aborted: return "已中止";
    case BatchFileOutcome::NotRun: return "未开始";
    case BatchFileOutcome::Skipped: return "已跳过 (输出文件已存在)";
  }
  return {};
}

std::string BatchDetailText(const BatchDetail& detail) {
  switch (detail.code) {
    case BatchDetail::Code::None: return {};
    case BatchDetail::Code::ListedFromIdentification: return ListedFromIdentificationNote();
    case BatchDetail::Code::Incomplete: return IncompleteFileNote();
    case BatchDetail::Code::LoadFailed: return LoadFailure(detail.load);
    case BatchDetail::Code::OutputsExist: return DescribeFiles(detail.files);
    case BatchDetail::Code::OutputFolderMissing: return Fill("输出文件夹不存在: %1", {detail.path});
    case BatchDetail::Code::OutputFolderDenied:
      return Fill("没有访问输出文件夹的权限: %1", {detail.path});
    case BatchDetail::Code::FolderNotMade: return Fill("无法创建文件夹: %1", {detail.path});
    case BatchDetail::Code::Run:
      if (detail.run.diskFull) return Fill("磁盘已满: %1", {RunDetail(detail.run)});
      return RunDetail(detail.run);
  }
  return {};
}

std::string BatchSummary(const BatchSnapshot& snapshot) {
  auto count = [](std::size_t n) { return Number(static_cast<long long>(n)); };
  std::string text = Fill("%1 个文件成功", {count(snapshot.succeeded)});
  auto add = [&](std::size_t n, std::string_view pattern) {
    if (n > 0) text.append(", ").append(Fill(pattern, {count(n)}));
  };
  add(snapshot.warned, "%1 个有警告");
  add(snapshot.skipped, "%1 个已跳过");
  add(snapshot.failed, "%1 个失败");
  add(snapshot.notRun, "%1 个未开始");
  return text;
}

}  // namespace vessora::cli::texts
