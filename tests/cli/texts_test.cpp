#include "texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "vessora/platform/system.h"

namespace vessora::cli::texts {
namespace {

// A wording with a placeholder left unfilled would show "%1" to the user.
bool HasOpenPlaceholder(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') return true;
  return false;
}

void ExpectWorded(const std::string& text, const std::string& what) {
  EXPECT_FALSE(text.empty()) << what;
  EXPECT_FALSE(HasOpenPlaceholder(text)) << what << ": " << text;
}

TEST(CliTexts, FillReplacesEachPlaceholderOnceInAnyOrder) {
  struct Case {
    const char* pattern;
    std::vector<std::string> values;
    const char* expected;
  } cases[] = {
      {"提取失败: %1", {"Error: x"}, "提取失败: Error: x"},
      {"%2 before %1", {"a", "b"}, "b before a"},
      // A value from a file that holds a placeholder is not filled again.
      {"附件: %1, %2", {"%2.txt", "text/plain"}, "附件: %2.txt, text/plain"},
      {"100% done, %1", {"x"}, "100% done, x"},
      {"%1 and %3", {"a"}, "a and %3"},
      {"%", {}, "%"},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> views(c.values.begin(), c.values.end());
    std::string text;
    switch (views.size()) {
      case 0: text = Fill(c.pattern, {}); break;
      case 1: text = Fill(c.pattern, {views[0]}); break;
      default: text = Fill(c.pattern, {views[0], views[1]}); break;
    }
    EXPECT_EQ(text, c.expected) << c.pattern;
  }
}

TEST(CliTexts, EveryLoadFailureIsWorded) {
  const LoadStatus failures[] = {LoadStatus::Missing,          LoadStatus::Folder,
                                 LoadStatus::NotAFile,         LoadStatus::PermissionDenied,
                                 LoadStatus::NotMatroska,      LoadStatus::Damaged,
                                 LoadStatus::ToolFailed};
  for (LoadStatus status : failures) {
    ExpectWorded(LoadFailure({status, {}}), "load status " + std::to_string(static_cast<int>(status)));
    ExpectWorded(LoadFailure({status, "detail"}), "load status with detail");
  }
  EXPECT_EQ(LoadFailure({}), "");
  struct Case {
    LoadResult result;
    const char* expected;
  } cases[] = {
      {{LoadStatus::Missing, {}}, "文件不存在！"},
      {{LoadStatus::NotMatroska, "SRT subtitles"}, "这不是 Matroska 文件（mkvmerge 识别为 SRT subtitles）！"},
      {{LoadStatus::NotMatroska, {}}, "mkvinfo 无法识别该文件！"},
      {{LoadStatus::ToolFailed, "Error: x"}, "mkvinfo 出错: Error: x"},
      {{LoadStatus::ToolFailed, {}, false, LoadResult::Tool::Mkvinfo, 9}, "mkvinfo 出错: 被信号 9 终止"},
      {{LoadStatus::ToolFailed, {}, false, LoadResult::Tool::Mkvmerge, 6},
       "mkvinfo 出错: mkvmerge 被信号 6 终止"},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadFailure(c.result), c.expected);
}

TEST(CliTexts, EveryRunOutcomeIsWordedWithItsData) {
  struct Case {
    RunOutcome outcome;
    const char* status;
  } cases[] = {
      {{RunOutcomeKind::Success, RunFailure::None, {}}, "提取成功!"},
      {{RunOutcomeKind::Warnings, RunFailure::ToolLine, "Warning: w"}, "提取完成，但有警告。"},
      {{RunOutcomeKind::Failed, RunFailure::ToolLine, "Error: e"}, "提取失败: Error: e"},
      {{RunOutcomeKind::Failed, RunFailure::Signal, {}, 9}, "提取失败: mkvextract ended by signal 9"},
      {{RunOutcomeKind::Failed, RunFailure::ExitStatus, {}, 1}, "提取失败: exit status 1"},
      {{RunOutcomeKind::Failed, RunFailure::CrashStatus, {}, 0xC0000005LL},
       "提取失败: exit status 0xC0000005"},
      {{RunOutcomeKind::PipeError, RunFailure::PipeError, "EMFILE"}, "提取失败: Pipe Error."},
      {{RunOutcomeKind::ProcessError, RunFailure::ProcessError, "ENOENT"}, "提取失败: Process Error."},
      {{RunOutcomeKind::Failed, RunFailure::NothingReplaced, {}},
       "提取失败: 未替换任何文件: 同一次提取的其他命令失败"},
      {{RunOutcomeKind::Failed, RunFailure::ShortWrite, "/o/a.jpg"},
       "提取失败: 无法移入输出文件: 文件写入不完整: /o/a.jpg"},
      // A short write says the disk is full only when it is.
      {{RunOutcomeKind::Failed, RunFailure::ShortWrite, "/o/a.jpg", -1, 0, true, "/o/", 512},
       "提取失败: 磁盘已满: /o/ 上只剩 512 字节"},
      {{RunOutcomeKind::Failed, RunFailure::FolderInTheWay, "/o/a.srt"},
       "提取失败: 无法移入输出文件: 已有同名文件夹: /o/a.srt"},
      {{RunOutcomeKind::Failed, RunFailure::NotMovedIn, "Permission denied: /o/a.srt"},
       "提取失败: 无法移入输出文件: Permission denied: /o/a.srt"},
      {{RunOutcomeKind::Failed, RunFailure::NotStaged, "Read-only file system: /o/.t"},
       "提取失败: Read-only file system: /o/.t"},
      // On a full disk the disk is named, not the tool's line.
      {{RunOutcomeKind::Failed, RunFailure::ToolLine, "Error: e", -1, 0, true, "/o/", 0},
       "提取失败: 磁盘已满: /o/ 上只剩 0 字节"},
      {{RunOutcomeKind::Aborted, RunFailure::None, {}}, "中止."},
      {{RunOutcomeKind::NoOutcome, RunFailure::None, {}}, "Error."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunStatus(c.outcome), c.status);
    ExpectWorded(RunStatus(c.outcome), c.status);
  }
}

TEST(CliTexts, EveryRuleAndTemplateProblemIsWorded) {
  for (RuleError code :
       {RuleError::Empty, RuleError::NoKind, RuleError::EmptyKind, RuleError::UnknownKind,
        RuleError::EmptyLanguage, RuleError::UnknownLanguage, RuleError::EmptyCondition,
        RuleError::CodecTwice, RuleError::EmptyCodecPrefix, RuleError::NameTwice,
        RuleError::NoNameWords, RuleError::DefaultTwice, RuleError::ForcedTwice,
        RuleError::UnknownCondition})
    ExpectWorded(RuleProblem({code, "w"}), "rule error " + std::to_string(static_cast<int>(code)));
  EXPECT_EQ(RuleProblem(*ParseRule("sutbitles").problem),
            "未知的项目类型“sutbitles”（可用: video, audio, subtitles, attachments, chapters, tags, "
            "timestamps, cuesheet）");
  EXPECT_EQ(RuleProblem(*ParseRule("subs:xx").problem),
            "未知的语言“xx”（请写 ISO 639 代码如 chi、fre，或 BCP 47 标签如 zh-Hans）");

  for (TemplateError code : {TemplateError::UnclosedBrace, TemplateError::UnknownPlaceholder,
                             TemplateError::LoneClosingBrace, TemplateError::DriveLetter,
                             TemplateError::EmptyFolderName, TemplateError::DotFolder})
    ExpectWorded(TemplateProblem({code, "w"}),
                 "template error " + std::to_string(static_cast<int>(code)));
  const std::string unknown = TemplateProblem(*CheckNameTemplate("{nope}.{ext}"));
  EXPECT_EQ(unknown.rfind("未知的占位符 {nope}（可用: {name} {track} ", 0), 0u) << unknown;
  EXPECT_EQ(TemplateProblem(*CheckNameTemplate("../{name}")),
            "模板中不能有“.”或“..”：输出只能在输出目录之内");
}

TEST(CliTexts, EveryBatchOutcomeAndDetailIsWorded) {
  for (BatchFileOutcome outcome :
       {BatchFileOutcome::Pending, BatchFileOutcome::Succeeded, BatchFileOutcome::Warnings,
        BatchFileOutcome::NothingSelected, BatchFileOutcome::LoadFailed,
        BatchFileOutcome::OutputsExist, BatchFileOutcome::Failed, BatchFileOutcome::Aborted,
        BatchFileOutcome::NotRun, BatchFileOutcome::Skipped}) {
    ExpectWorded(BatchOutcome(outcome, {}), "batch outcome");
    ExpectWorded(BatchOutcome(outcome, "d"), "batch outcome with detail");
  }
  EXPECT_EQ(BatchOutcome(BatchFileOutcome::Failed, "Error: e"), "失败: Error: e");
  EXPECT_EQ(BatchOutcome(BatchFileOutcome::Warnings, {}), "完成，但有警告");

  BatchDetail detail;
  EXPECT_EQ(BatchDetailText(detail), "");
  using Code = BatchDetail::Code;
  for (Code code : {Code::ListedFromIdentification, Code::Incomplete, Code::LoadFailed,
                    Code::OutputsExist, Code::OutputFolderMissing, Code::OutputFolderDenied,
                    Code::OutputFolderNotWritable, Code::FolderNotMade, Code::Run}) {
    detail.code = code;
    detail.load = {LoadStatus::Damaged, {}};
    detail.run = {RunOutcomeKind::Failed, RunFailure::ExitStatus, {}, 2};
    detail.files = {"/o/a.srt"};
    detail.path = "/o/";
    ExpectWorded(BatchDetailText(detail), "batch detail " + std::to_string(static_cast<int>(code)));
  }
  detail.code = Code::Run;
  detail.run.diskFull = true;
  detail.run.fullFolder = "/o/";
  detail.run.spaceLeft = 4096;
  EXPECT_EQ(BatchDetailText(detail), "磁盘已满: /o/ 上只剩 4096 字节");
  detail.code = Code::OutputFolderNotWritable;
  EXPECT_EQ(BatchDetailText(detail), "你无权写入此文件夹: /o/");
  detail.code = Code::OutputFolderDenied;
  EXPECT_EQ(BatchDetailText(detail), "没有访问输出目录的权限: /o/");

  BatchSnapshot snapshot;
  snapshot.failed = 1;
  snapshot.notRun = 1;
  EXPECT_EQ(BatchSummary(snapshot), "0 个文件成功, 1 个失败, 1 个未开始");
  snapshot = {};
  snapshot.succeeded = 23;
  snapshot.warned = 2;
  snapshot.skipped = 3;
  EXPECT_EQ(BatchSummary(snapshot), "23 个文件成功, 2 个有警告, 3 个已跳过");
}

TEST(CliTexts, InputProblemsNameTheirPath) {
  EXPECT_EQ(InputProblem({InputProblem::Code::UnreadableFolder, "/m", "Permission denied", {}}),
            "/m: 无法读取文件夹（Permission denied）");
  EXPECT_EQ(InputProblem({InputProblem::Code::NoMatroskaFiles, "empty", {}, {}}),
            "empty: 文件夹中没有 Matroska 文件");
  EXPECT_EQ(InputProblem({InputProblem::Code::CannotLoad, "x.mkv", {}, {LoadStatus::Missing, {}}}),
            "x.mkv: 文件不存在！");
}

TEST(CliTexts, ItemsAreCaptionedByKind) {
  ListedItem audio;
  audio.number = "2";
  audio.type = "audio";
  audio.codec = "A_AAC";
  audio.language = "ger";
  audio.name = "Kom";
  audio.channels = "2";
  audio.samplingFrequency = "48000";
  ListedItem attachment;
  attachment.kind = ListedItem::Kind::Attachment;
  attachment.fileName = "a.txt";
  attachment.mimeType = "text/plain";
  attachment.size = "3";
  ListedItem chapters;
  chapters.kind = ListedItem::Kind::Chapters;
  chapters.chapterCount = 2;
  EXPECT_EQ(ItemCaption(audio), "轨道 2: audio, A_AAC [ger] Kom (2ch, 48000hz)");
  EXPECT_EQ(ItemCaption(attachment), "附件: a.txt, text/plain, 3 字节 ");
  attachment.description = "Front cover";
  EXPECT_EQ(ItemCaption(attachment), "附件: a.txt, text/plain, 3 字节 (Front cover)");
  EXPECT_EQ(ItemCaption(chapters), "章节: 2");

  for (ItemKind kind : kAllItemKinds) ExpectWorded(KindDisplayName(kind), "kind");
  BatchItem track;
  track.kind = ItemKind::Audio;
  track.number = 2;
  track.language = "jpn";
  track.trackName = "Kommentar\n";
  EXPECT_EQ(DescribeItem(track), "音频 2 [jpn] Kommentar\\n");
  BatchItem cue;
  cue.kind = ItemKind::CueSheet;
  EXPECT_EQ(DescribeItem(cue), "CUE 表");
}

TEST(CliTexts, DescribeFilesListsAtMostTenNames) {
  const std::string o = std::string("o") + platform::PathSeparator();
  std::vector<std::string> paths;
  for (int i = 1; i <= 3; ++i) paths.push_back(o + "f" + std::to_string(i));
  EXPECT_EQ(DescribeFiles(paths), "f1\nf2\nf3");
  for (int i = 4; i <= 12; ++i) paths.push_back(o + "f" + std::to_string(i));
  const std::string text = DescribeFiles(paths);
  EXPECT_NE(text.find("f10\n… 等 12 个文件"), std::string::npos) << text;
  EXPECT_EQ(text.find("f11"), std::string::npos);
}

TEST(CliTexts, EveryRecordedOutcomeIsWordedAndKeepsTheToolsLine) {
  const RecordedOutcome outcomes[] = {RecordedOutcome::Running, RecordedOutcome::Succeeded,
                                      RecordedOutcome::Warnings, RecordedOutcome::Failed,
                                      RecordedOutcome::Aborted,  RecordedOutcome::Skipped,
                                      RecordedOutcome::NothingToDo};
  std::set<std::string> words;
  for (RecordedOutcome outcome : outcomes) {
    const std::string word = RecordedOutcomeText(outcome, {});
    ExpectWorded(word, OutcomeWord(outcome));
    words.insert(word);
  }
  // Each outcome reads differently.
  EXPECT_EQ(words.size(), std::size(outcomes));
  for (RecordedOutcome outcome : {RecordedOutcome::Warnings, RecordedOutcome::Failed})
    EXPECT_NE(RecordedOutcomeText(outcome, "Error: x").find("Error: x"), std::string::npos)
        << OutcomeWord(outcome);
  ExpectWorded(IncompleteOutputMark(), "incomplete mark");
  const std::string unavailable = RecordUnavailable("/s/record.sqlite", "database is locked");
  ExpectWorded(unavailable, "record unavailable");
  EXPECT_NE(unavailable.find("/s/record.sqlite"), std::string::npos);
  EXPECT_NE(unavailable.find("database is locked"), std::string::npos);
}

}  // namespace
}  // namespace vessora::cli::texts
