// The windows' text table: every code the core reports has its words, with
// every placeholder filled and the data it carries shown.

#include "common/texts.h"

#include "batchwindow/batch_view.h"
#include "common/run_presenter.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <string>

namespace vessora::texts {
namespace {

// A mark that stands in for the data a code carries (a path, a tool's line).
const std::string kData = "DATA-7f3a";

void ExpectWorded(const QString& text, const std::string& what, bool showsData) {
  EXPECT_FALSE(text.isEmpty()) << what;
  EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("%[1-9]"))))
      << what << ": " << text.toStdString();
  if (showsData) {
    EXPECT_TRUE(text.contains(QString::fromStdString(kData))) << what << ": " << text.toStdString();
  }
}

std::string Name(const char* kind, int code) { return kind + std::string(" ") + std::to_string(code); }

TEST(WindowTexts, EveryLoadFailureIsWorded) {
  for (LoadStatus status : {LoadStatus::Missing, LoadStatus::Folder, LoadStatus::NotAFile,
                            LoadStatus::PermissionDenied, LoadStatus::NotMatroska,
                            LoadStatus::Damaged, LoadStatus::ToolFailed}) {
    const bool showsData = status == LoadStatus::NotMatroska || status == LoadStatus::ToolFailed;
    ExpectWorded(LoadFailure({status, kData}), Name("load", static_cast<int>(status)), showsData);
  }
  LoadResult killed{LoadStatus::ToolFailed, {}};
  killed.signal = 9;
  EXPECT_TRUE(LoadFailure(killed).contains(QStringLiteral("9")));
  killed.tool = LoadResult::Tool::Mkvmerge;
  EXPECT_TRUE(LoadFailure(killed).contains(QStringLiteral("mkvmerge")));
  EXPECT_TRUE(LoadFailure({}).isEmpty());
  ExpectWorded(ListedFromIdentificationNote(), "note", false);
  ExpectWorded(IncompleteFileNote(), "note", false);
}

TEST(WindowTexts, EveryRunOutcomeIsWordedWithItsData) {
  using enum RunFailure;
  for (RunFailure cause : {ToolLine, Signal, ExitStatus, CrashStatus, PipeError, ProcessError,
                           NothingReplaced, ShortWrite, FolderInTheWay, NotMovedIn, NotStaged}) {
    const RunOutcome outcome{RunOutcomeKind::Failed, cause, kData, 0xC0000005LL};
    const bool showsData = cause == ToolLine || cause == ShortWrite || cause == FolderInTheWay ||
                           cause == NotMovedIn || cause == NotStaged;
    ExpectWorded(RunDetail(outcome), Name("run failure", static_cast<int>(cause)), showsData);
    ExpectWorded(RunStatus(outcome), Name("run status", static_cast<int>(cause)), showsData);
  }
  EXPECT_EQ(RunDetail({RunOutcomeKind::Failed, CrashStatus, {}, 0xC0000005LL}),
            QStringLiteral("exit status 0xC0000005"));
  EXPECT_EQ(RunDetail({RunOutcomeKind::Failed, Signal, {}, 9}),
            QStringLiteral("mkvextract ended by signal 9"));
  for (RunOutcomeKind kind : {RunOutcomeKind::Success, RunOutcomeKind::Warnings,
                              RunOutcomeKind::Aborted, RunOutcomeKind::NoOutcome})
    ExpectWorded(RunStatus({kind, None, {}}), Name("run kind", static_cast<int>(kind)), false);
  RunOutcome full{RunOutcomeKind::Failed, ToolLine, kData};
  full.diskFull = true;
  EXPECT_NE(RunStatus(full), RunStatus({RunOutcomeKind::Failed, ToolLine, kData}));
}

TEST(WindowTexts, EveryRuleTemplateAndInputProblemIsWorded) {
  using enum RuleError;
  for (RuleError code : {Empty, NoKind, EmptyKind, UnknownKind, EmptyLanguage, UnknownLanguage,
                         EmptyCondition, CodecTwice, EmptyCodecPrefix, NameTwice, NoNameWords,
                         DefaultTwice, ForcedTwice, UnknownCondition})
    ExpectWorded(RuleProblem({code, kData}), Name("rule", static_cast<int>(code)),
                 code == UnknownKind || code == UnknownLanguage || code == UnknownCondition);
  for (TemplateError code : {TemplateError::UnclosedBrace, TemplateError::UnknownPlaceholder,
                             TemplateError::LoneClosingBrace, TemplateError::DriveLetter,
                             TemplateError::EmptyFolderName, TemplateError::DotFolder}) {
    const bool showsData = code == TemplateError::UnknownPlaceholder;
    ExpectWorded(TemplateProblem({code, kData}), Name("template", static_cast<int>(code)), showsData);
    ExpectWorded(TemplateProblemMessage({code, kData}), Name("template", static_cast<int>(code)),
                 showsData);
  }
  for (auto code : {InputProblem::Code::UnreadableFolder, InputProblem::Code::NoMatroskaFiles,
                    InputProblem::Code::CannotLoad})
    ExpectWorded(InputProblem({code, kData, "reason", {LoadStatus::Missing, {}}}),
                 Name("input", static_cast<int>(code)), true);
}

TEST(WindowTexts, EveryBatchOutcomeDetailAndItemIsWorded) {
  for (BatchFileOutcome outcome :
       {BatchFileOutcome::Pending, BatchFileOutcome::Succeeded, BatchFileOutcome::Warnings,
        BatchFileOutcome::NothingSelected, BatchFileOutcome::LoadFailed,
        BatchFileOutcome::OutputsExist, BatchFileOutcome::Failed, BatchFileOutcome::Aborted,
        BatchFileOutcome::NotRun, BatchFileOutcome::Skipped}) {
    const bool showsData = outcome == BatchFileOutcome::Warnings ||
                           outcome == BatchFileOutcome::LoadFailed ||
                           outcome == BatchFileOutcome::Failed;
    ExpectWorded(BatchOutcome(outcome, QString::fromStdString(kData)),
                 Name("batch outcome", static_cast<int>(outcome)), showsData);
  }
  using Code = BatchDetail::Code;
  for (Code code : {Code::ListedFromIdentification, Code::Incomplete, Code::LoadFailed,
                    Code::OutputsExist, Code::OutputFolderMissing, Code::OutputFolderDenied,
                    Code::FolderNotMade, Code::Run}) {
    BatchDetail detail;
    detail.code = code;
    detail.load = {LoadStatus::ToolFailed, kData};
    detail.run = {RunOutcomeKind::Failed, RunFailure::ToolLine, kData};
    detail.files = {kData};
    detail.path = kData;
    ExpectWorded(BatchDetailText(detail), Name("batch detail", static_cast<int>(code)),
                 code != Code::ListedFromIdentification && code != Code::Incomplete);
  }
  BatchSnapshot snapshot;
  snapshot.succeeded = 23;
  snapshot.failed = 1;
  const QString summary = BatchSummary(snapshot);
  ExpectWorded(summary, "summary", false);
  EXPECT_TRUE(summary.contains(QStringLiteral("23")) && summary.contains(QStringLiteral("1")));

  for (ItemKind kind : kAllItemKinds) {
    BatchItem item;
    item.kind = kind;
    item.number = 4;
    item.trackName = kData;
    item.storedName = kData;
    ExpectWorded(KindDisplayName(kind), Name("kind", static_cast<int>(kind)), false);
    ExpectWorded(DescribeItem(item), Name("item", static_cast<int>(kind)),
                 IsTrackKind(kind) || kind == ItemKind::Attachment);
  }
  for (auto kind : {ListedItem::Kind::Track, ListedItem::Kind::Attachment, ListedItem::Kind::Chapters}) {
    ListedItem item;
    item.kind = kind;
    item.type = "audio";
    item.name = kData;
    item.fileName = kData;
    item.description = kData;
    ExpectWorded(ItemCaption(item), Name("caption", static_cast<int>(kind)),
                 kind != ListedItem::Kind::Chapters);
  }
}

// Reading a file in full for its track sizes is a step of its own in the
// table and the status line, with how far the tool has read; the
// extraction after it shows as extraction again.
TEST(WindowTexts, ReadingTrackSizesShowsAsAStepWithItsProgress) {
  BatchSnapshot run;
  run.started = true;
  run.files.resize(2);
  run.files[0].path = "/season/ep0.mkv";
  run.files[0].state = BatchFileState::Finished;
  run.files[0].outcome = BatchFileOutcome::Succeeded;
  BatchFileStatus& file = run.files[1];
  file.path = "/season/ep1.mkv";
  file.state = BatchFileState::Reading;
  file.readingSizes = true;
  file.progress = 40;
  run.current = 1;
  run.progress = 50;
  EXPECT_EQ(BatchRunStatusText(run).toStdString(), "Reading track sizes: ep1.mkv 40%");
  EXPECT_EQ(StateText(file).toStdString(), "Reading track sizes...");
  file.readingSizes = false;
  file.state = BatchFileState::Running;
  file.progress = 10;
  EXPECT_EQ(BatchRunStatusText(run).toStdString(), "Extracting ep1.mkv: 50%");
  EXPECT_EQ(StateText(file).toStdString(), "Extracting");
}

}  // namespace
}  // namespace vessora::texts
