#include "common/texts.h"

#include "common/qt_text.h"
#include "vessora/model/escape.h"
#include "vessora/platform/system.h"

namespace vessora::texts {
namespace {

// The words a list of choices shows: "video, audio, ...", "{name} {track} ...".
QString KindWords() {
  QStringList words;
  for (ItemKind kind : kAllItemKinds) words << FromUtf8(std::string(KindName(kind)));
  return words.join(QStringLiteral(", "));
}

QString PlaceholderWords() {
  QStringList words;
  for (std::string_view name : kNamePlaceholders)
    words << QLatin1Char('{') + FromUtf8(std::string(name)) + QLatin1Char('}');
  return words.join(QLatin1Char(' '));
}

}  // namespace

QString LoadFailure(const LoadResult& result) {
  switch (result.status) {
    case LoadStatus::Loaded: return {};
    case LoadStatus::Missing: return QStringLiteral("文件不存在！");
    case LoadStatus::Folder: return QStringLiteral("这是一个文件夹，不是文件！");
    case LoadStatus::NotAFile: return QStringLiteral("这不是一个普通文件！");
    case LoadStatus::PermissionDenied: return QStringLiteral("没有读取该文件的权限！");
    case LoadStatus::NotMatroska:
      if (!result.detail.empty())
        return QStringLiteral("这不是 Matroska 文件（mkvmerge 识别为 %1）！").arg(FromUtf8(result.detail));
      return QStringLiteral("mkvinfo 无法识别该文件！");
    case LoadStatus::Damaged: return QStringLiteral("文件已损坏或不完整！");
    case LoadStatus::ToolFailed:
      if (result.signal != 0 && result.tool == LoadResult::Tool::Mkvmerge)
        return QStringLiteral("mkvinfo 出错: mkvmerge 被信号 %1 终止").arg(result.signal);
      if (result.signal != 0) return QStringLiteral("mkvinfo 出错: 被信号 %1 终止").arg(result.signal);
      return QStringLiteral("mkvinfo 出错: %1").arg(FromUtf8(result.detail));
  }
  return {};
}

QString ListedFromIdentificationNote() {
  return QStringLiteral("文件报告与 mkvmerge 的识别结果不一致，已按 mkvmerge 的识别结果列出。");
}

QString IncompleteFileNote() {
  return QStringLiteral("文件不完整（可能未下载完），只列出了工具能读到的部分。");
}

QString ItemCaption(const ListedItem& item) {
  switch (item.kind) {
    case ListedItem::Kind::Track:
      if (item.type == "audio")
        return QStringLiteral("轨道 %1: %2, %3 [%4] %5 (%6ch, %7hz)")
            .arg(FromUtf8(item.number), FromUtf8(item.type), FromUtf8(item.codec), FromUtf8(item.language),
                 FromUtf8(item.name), FromUtf8(item.channels), FromUtf8(item.samplingFrequency));
      return QStringLiteral("轨道 %1: %2, %3 [%4] %5 ")
          .arg(FromUtf8(item.number), FromUtf8(item.type), FromUtf8(item.codec), FromUtf8(item.language),
               FromUtf8(item.name));
    case ListedItem::Kind::Attachment:
      if (!item.description.empty())
        return QStringLiteral("附件: %1, %2, %3 字节 (%4)")
            .arg(FromUtf8(item.fileName), FromUtf8(item.mimeType), FromUtf8(item.size), FromUtf8(item.description));
      return QStringLiteral("附件: %1, %2, %3 字节 ")
          .arg(FromUtf8(item.fileName), FromUtf8(item.mimeType), FromUtf8(item.size));
    case ListedItem::Kind::Chapters:
      return QStringLiteral("章节: %1").arg(item.chapterCount);
  }
  return {};
}

QString KindDisplayName(ItemKind kind) {
  switch (kind) {
    case ItemKind::Video: return QStringLiteral("视频");
    case ItemKind::Audio: return QStringLiteral("音频");
    case ItemKind::Subtitles: return QStringLiteral("字幕");
    case ItemKind::Attachment: return QStringLiteral("附件");
    case ItemKind::Chapters: return QStringLiteral("章节");
    case ItemKind::Tags: return QStringLiteral("标签");
    case ItemKind::Timestamps: return QStringLiteral("时间码");
    case ItemKind::CueSheet: return QStringLiteral("CUE 表");
  }
  return {};
}

QString DescribeItem(const BatchItem& item) {
  const QString kind = KindDisplayName(item.kind);
  const QString number = QString::number(item.number);
  if (IsTrackKind(item.kind)) {
    const QString language =
        FromUtf8(item.languageBcp47.empty() ? item.language : item.languageBcp47);
    if (item.trackName.empty()) return QStringLiteral("%1 %2 [%3]").arg(kind, number, language);
    return QStringLiteral("%1 %2 [%3] %4")
        .arg(kind, number, language, FromUtf8(EscapeControlCharacters(item.trackName)));
  }
  if (item.kind == ItemKind::Attachment) {
    if (item.storedName.empty()) return QStringLiteral("%1 %2").arg(kind, number);
    return QStringLiteral("%1 %2 %3").arg(kind, number, FromUtf8(EscapeControlCharacters(item.storedName)));
  }
  return kind;
}

QStringList DescribeItems(const FileContents& contents, const std::vector<std::size_t>& indexes) {
  QStringList captions;
  for (std::size_t index : indexes)
    if (index < contents.items.size()) captions << DescribeItem(contents.items[index]);
  return captions;
}

QString DescribeFiles(const std::vector<std::string>& paths, std::size_t maxShown) {
  QStringList lines;
  const std::size_t shown = std::min(paths.size(), maxShown);
  for (std::size_t i = 0; i < shown; ++i) lines << FileNameOf(paths[i]);
  if (paths.size() > shown)
    lines << QStringLiteral("… 等 %1 个文件").arg(static_cast<qulonglong>(paths.size()));
  return lines.join(QLatin1Char('\n'));
}

QString RunDetail(const RunOutcome& outcome) {
  switch (outcome.cause) {
    case RunFailure::None:
    case RunFailure::ToolLine:
    case RunFailure::NotStaged: return FromUtf8(outcome.detail);
    case RunFailure::Signal: return QStringLiteral("mkvextract ended by signal %1").arg(outcome.number);
    case RunFailure::ExitStatus: return QStringLiteral("exit status %1").arg(outcome.number);
    case RunFailure::CrashStatus:
      // An NTSTATUS is known by its hex: "0xC0000005".
      return QStringLiteral("exit status %1")
          .arg(QLatin1String("0x") +
               QString::number(static_cast<qulonglong>(outcome.number), 16)
                   .toUpper()
                   .rightJustified(8, QLatin1Char('0')));
    case RunFailure::PipeError: return QStringLiteral("Pipe Error.");
    case RunFailure::ProcessError: return QStringLiteral("Process Error.");
    case RunFailure::NothingReplaced: return QStringLiteral("未替换任何文件: 同一次提取的其他命令失败");
    case RunFailure::ShortWrite:
      return QStringLiteral("无法移入输出文件: 写入不完整 (磁盘已满?): %1").arg(FromUtf8(outcome.detail));
    case RunFailure::FolderInTheWay:
      return QStringLiteral("无法移入输出文件: 已有同名文件夹: %1").arg(FromUtf8(outcome.detail));
    case RunFailure::NotMovedIn: return QStringLiteral("无法移入输出文件: %1").arg(FromUtf8(outcome.detail));
  }
  return FromUtf8(outcome.detail);
}

QString RunStatus(const RunOutcome& outcome) {
  switch (outcome.kind) {
    case RunOutcomeKind::Success: return QStringLiteral("提取成功!");
    case RunOutcomeKind::Warnings: return QStringLiteral("提取完成，但有警告。");
    case RunOutcomeKind::Failed:
    case RunOutcomeKind::PipeError:
    case RunOutcomeKind::ProcessError:
      if (outcome.diskFull) return QStringLiteral("提取失败 (磁盘已满): %1").arg(RunDetail(outcome));
      return QStringLiteral("提取失败: %1").arg(RunDetail(outcome));
    case RunOutcomeKind::Aborted: return QStringLiteral("中止.");
    case RunOutcomeKind::NoOutcome: return QStringLiteral("Error.");
  }
  return QStringLiteral("Error.");
}

QString RuleProblem(const vessora::RuleProblem& problem) {
  const QString word = FromUtf8(problem.word);
  switch (problem.code) {
    case RuleError::Empty: return QStringLiteral("规则为空：请写出项目类型，例如 subtitles:chi");
    case RuleError::NoKind: return QStringLiteral("规则缺少项目类型（任意类型写 *）");
    case RuleError::EmptyKind: return QStringLiteral("规则中有空的项目类型");
    case RuleError::UnknownKind:
      return QStringLiteral("未知的项目类型“%1”（可用: %2）").arg(word, KindWords());
    case RuleError::EmptyLanguage: return QStringLiteral("规则中有空的语言");
    case RuleError::UnknownLanguage:
      return QStringLiteral("未知的语言“%1”（请写 ISO 639 代码如 chi、fre，或 BCP 47 标签如 zh-Hans）")
          .arg(word);
    case RuleError::EmptyCondition: return QStringLiteral("规则中有空的条件（两个分号之间）");
    case RuleError::CodecTwice: return QStringLiteral("规则中 codec 条件重复");
    case RuleError::EmptyCodecPrefix: return QStringLiteral("规则中有空的编码前缀");
    case RuleError::NameTwice: return QStringLiteral("规则中 name 条件重复");
    case RuleError::NoNameWords: return QStringLiteral("规则中 name= 后没有词");
    case RuleError::DefaultTwice: return QStringLiteral("规则中 default 条件重复");
    case RuleError::ForcedTwice: return QStringLiteral("规则中 forced 条件重复");
    case RuleError::UnknownCondition:
      return QStringLiteral(
                 "未知的规则条件“%1”（可用: codec=前缀, name=词, default, !default, forced, !forced, "
                 "sdh, !sdh, commentary, !commentary, original, !original, visual, !visual, "
                 "descriptions, !descriptions, largest, smallest）")
          .arg(word);
    case RuleError::ConditionTwice: return QStringLiteral("规则中 %1 条件重复").arg(word);
    case RuleError::SizeTwice: return QStringLiteral("规则中 largest/smallest 条件重复");
  }
  return {};
}

QString TemplateProblem(const vessora::TemplateProblem& problem) {
  switch (problem.code) {
    case TemplateError::UnclosedBrace: return QStringLiteral("模板中的“{”没有对应的“}”");
    case TemplateError::UnknownPlaceholder:
      return QStringLiteral("未知的占位符 {%1}（可用: %2）").arg(FromUtf8(problem.word), PlaceholderWords());
    case TemplateError::LoneClosingBrace:
      return QStringLiteral("模板中的“}”没有对应的“{”（字面的花括号写作 {{ 和 }}）");
    case TemplateError::DriveLetter:
      return QStringLiteral("模板不能以盘符开头：输出只能在输出文件夹之内");
    case TemplateError::EmptyFolderName:
      return QStringLiteral("模板中有空的文件夹名（开头、结尾或连续的 /）");
    case TemplateError::DotFolder:
      return QStringLiteral("模板中不能有“.”或“..”：输出只能在输出文件夹之内");
  }
  return {};
}

QString TemplateProblemMessage(const vessora::TemplateProblem& problem) {
  return QStringLiteral("命名模板有误: %1").arg(TemplateProblem(problem));
}

QString InputProblem(const vessora::InputProblem& problem) {
  const QString path = FromUtf8(problem.path);
  switch (problem.code) {
    case InputProblem::Code::UnreadableFolder:
      return QStringLiteral("%1: 无法读取文件夹（%2）").arg(path, FromUtf8(problem.reason));
    case InputProblem::Code::NoMatroskaFiles:
      return QStringLiteral("%1: 文件夹中没有 Matroska 文件").arg(path);
    case InputProblem::Code::CannotLoad:
      return QStringLiteral("%1: %2").arg(path, LoadFailure(problem.load));
  }
  return {};
}

QStringList InputProblems(const std::vector<vessora::InputProblem>& problems) {
  QStringList texts;
  for (const vessora::InputProblem& problem : problems) texts << InputProblem(problem);
  return texts;
}

QString CannotRead(const QString& why) { return QStringLiteral("无法读取: %1").arg(why); }

QString BatchOutcome(BatchFileOutcome outcome, const QString& detail) {
  const bool with = !detail.isEmpty();
  switch (outcome) {
    case BatchFileOutcome::Pending: return QStringLiteral("等待中");
    case BatchFileOutcome::Succeeded: return QStringLiteral("成功");
    case BatchFileOutcome::Warnings:
      return with ? QStringLiteral("完成，但有警告: %1").arg(detail) : QStringLiteral("完成，但有警告");
    case BatchFileOutcome::NothingSelected: return QStringLiteral("没有符合规则的项目");
    case BatchFileOutcome::LoadFailed: return with ? CannotRead(detail) : QStringLiteral("无法读取");
    case BatchFileOutcome::OutputsExist: return QStringLiteral("输出文件已存在");
    case BatchFileOutcome::Failed:
      return with ? QStringLiteral("失败: %1").arg(detail) : QStringLiteral("失败");
    case BatchFileOutcome::Aborted: return QStringLiteral("已中止");
    case BatchFileOutcome::NotRun: return QStringLiteral("未开始");
    case BatchFileOutcome::Skipped: return QStringLiteral("已跳过 (输出文件已存在)");
    case BatchFileOutcome::SizesUnread: return QStringLiteral("无法读取轨道大小");
  }
  return {};
}

QString BatchDetailText(const BatchDetail& detail) {
  switch (detail.code) {
    case BatchDetail::Code::None: return {};
    case BatchDetail::Code::ListedFromIdentification: return ListedFromIdentificationNote();
    case BatchDetail::Code::Incomplete: return IncompleteFileNote();
    case BatchDetail::Code::LoadFailed: return LoadFailure(detail.load);
    case BatchDetail::Code::OutputsExist: return DescribeFiles(detail.files);
    case BatchDetail::Code::OutputFolderMissing:
      return QStringLiteral("输出文件夹不存在: %1").arg(FromUtf8(detail.path));
    case BatchDetail::Code::OutputFolderDenied:
      return QStringLiteral("没有访问输出文件夹的权限: %1").arg(FromUtf8(detail.path));
    case BatchDetail::Code::FolderNotMade:
      return QStringLiteral("无法创建文件夹: %1").arg(FromUtf8(detail.path));
    case BatchDetail::Code::Run:
      if (detail.run.diskFull) return QStringLiteral("磁盘已满: %1").arg(RunDetail(detail.run));
      return RunDetail(detail.run);
    case BatchDetail::Code::ByteOrderMarkKept:
      return QStringLiteral("无法去除字节顺序标记: %1")
          .arg(detail.files.empty() ? QString() : FromUtf8(detail.files.front()));
  }
  return {};
}

QString BatchSummary(const BatchSnapshot& snapshot) {
  QStringList parts;
  parts << QStringLiteral("%1 个文件成功").arg(static_cast<qulonglong>(snapshot.succeeded));
  if (snapshot.warned > 0)
    parts << QStringLiteral("%1 个有警告").arg(static_cast<qulonglong>(snapshot.warned));
  if (snapshot.skipped > 0)
    parts << QStringLiteral("%1 个已跳过").arg(static_cast<qulonglong>(snapshot.skipped));
  if (snapshot.failed > 0)
    parts << QStringLiteral("%1 个失败").arg(static_cast<qulonglong>(snapshot.failed));
  if (snapshot.notRun > 0)
    parts << QStringLiteral("%1 个未开始").arg(static_cast<qulonglong>(snapshot.notRun));
  return parts.join(QStringLiteral(", "));
}

}  // namespace vessora::texts
