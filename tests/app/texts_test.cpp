// The windows' text table: every code the core reports has its words, with
// every placeholder filled and the data it carries shown.

#include "common/texts.h"

#include "batchwindow/batch_view.h"
#include "common/run_presenter.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <string>
#include <vector>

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
  RunOutcome full{RunOutcomeKind::Failed, ToolLine, "Error: the tool's line"};
  full.diskFull = true;
  full.fullFolder = kData;
  full.spaceLeft = 4096;
  // A full disk leads with the disk and the room left on it; the tool's
  // line is for the details button, and so is no part of these.
  for (const QString& text : {RunStatus(full), RunFailureMessage(full)}) {
    ExpectWorded(text, "full disk", true);
    EXPECT_TRUE(text.contains(QStringLiteral("4096"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("the tool's line"))) << text.toStdString();
  }
  // A short write is blamed on the disk only when the disk is full.
  RunOutcome shortWrite{RunOutcomeKind::Failed, ShortWrite, kData};
  EXPECT_EQ(RunFailureMessage(shortWrite), RunDetail(shortWrite));
  shortWrite.diskFull = true;
  shortWrite.fullFolder = kData;
  EXPECT_EQ(RunFailureMessage(shortWrite), DiskFull(shortWrite));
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
                    Code::OutputFolderNotWritable, Code::FolderNotMade, Code::Run}) {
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

// The details text's lines, readable in a failure message.
std::vector<std::string> Lines(const QString& text) {
  std::vector<std::string> lines;
  for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
  return lines;
}

// The details tooltip: a line for each thing known, none for the unknown.
TEST(WindowTexts, ItemDetailsShowWhatIsKnownAndOnlyThat) {
  BatchItem audio;
  audio.kind = ItemKind::Audio;
  audio.number = 2;
  audio.codecId = "A_AC3";
  audio.language = "fre";
  audio.languageBcp47 = "fr-CA";
  audio.trackName = "Kommentar\x01";
  audio.details.isDefault = false;
  audio.details.hearingImpaired = true;
  audio.details.commentary = true;
  audio.details.channels = 6;
  audio.details.samplingFrequency = 48000;
  audio.details.delayNs = -120'400'000;
  audio.details.statistics.bytes = 12'897'484;
  audio.details.statistics.bitRate = 448'000;
  audio.details.statistics.frames = 44'606;
  EXPECT_EQ(Lines(ItemDetails(audio, 1'420'020'000'000)),
            (std::vector<std::string>{"Track 2: Audio, A_AC3", "Language: fre / fr-CA (French)",
                                      "Name: Kommentar\\u0001", "Flags: hearing impaired, commentary",
                                      "Sound: 6 channels, 48000 Hz", "Delay: -120 ms",
                                      "File duration: 00:23:40.020", "Size: 12.3 MiB (12897484 bytes)",
                                      "Bit rate: 448 kbit/s", "Frames: 44606"}));

  // Nothing but the defaults known: kind, language and flags only.
  BatchItem video;
  video.kind = ItemKind::Video;
  video.number = 1;
  video.codecId = "V_MPEG4/ISO/AVC";
  video.language = "qaa";
  video.details.isDefault = false;
  video.details.enabled = false;
  EXPECT_EQ(Lines(ItemDetails(video)),
            (std::vector<std::string>{"Track 1: Video, V_MPEG4/ISO/AVC", "Language: qaa", "Flags: not enabled"}));
  video.details.enabled = true;
  video.details.pixelWidth = 1920;
  video.details.pixelHeight = 1080;
  video.details.delayNs = 0;
  video.details.statistics.durationNs = 5'000'000'000;
  EXPECT_EQ(Lines(ItemDetails(video, 9'000'000'000)),
            (std::vector<std::string>{"Track 1: Video, V_MPEG4/ISO/AVC", "Language: qaa", "Flags: none",
                                      "Picture: 1920 × 1080 pixels", "Delay: 0 ms",
                                      "Duration: 00:00:05.000"}));

  // One channel is one channel, not "1 channels".
  BatchItem mono;
  mono.kind = ItemKind::Audio;
  mono.number = 3;
  mono.codecId = "A_OPUS";
  mono.language = "und";
  mono.details.channels = 1;
  mono.details.samplingFrequency = 48000;
  EXPECT_EQ(Lines(ItemDetails(mono))[3], "Sound: 1 channel, 48000 Hz");
  mono.details.samplingFrequency.reset();
  EXPECT_EQ(Lines(ItemDetails(mono))[3], "Sound: 1 channel");
  mono.details.channels = 2;
  EXPECT_EQ(Lines(ItemDetails(mono))[3], "Sound: 2 channels");

  BatchItem attachment;
  attachment.kind = ItemKind::Attachment;
  attachment.number = 1;
  attachment.storedName = "cover.jpg";
  attachment.mimeType = "image/jpeg";
  attachment.size = 900;
  attachment.description = "Front";
  EXPECT_EQ(Lines(ItemDetails(attachment)),
            (std::vector<std::string>{"Attachment 1: cover.jpg", "MIME type: image/jpeg",
                                      "Size: 900 bytes", "Description: Front"}));
  BatchItem chapters;
  chapters.kind = ItemKind::Chapters;
  EXPECT_EQ(ItemDetails(chapters, std::nullopt, 3), QStringLiteral("Chapters: 3"));
  EXPECT_EQ(ItemDetails(chapters), QStringLiteral("Chapters"));
}

// A tooltip of many items stays within its lines: the first blocks whole,
// then how many more there are; the first block always shows.
TEST(WindowTexts, DetailsToolTipSummarisesWhatDoesNotFit) {
  QStringList blocks;
  for (int i = 0; i < 12; ++i)
    blocks << QStringLiteral("Track %1: Audio, A_AC3\nLanguage: eng\nFlags: none\nSound: 2 channels").arg(i + 1);
  struct Case {
    int maxLines;
    int shown;
  } cases[] = {{200, 12}, {20, 3}, {11, 2}, {6, 1}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxLines);
    const QString tip = DetailsToolTip(blocks, c.maxLines);
    EXPECT_TRUE(tip.contains(QStringLiteral("Track %1:").arg(c.shown)));
    EXPECT_FALSE(tip.contains(QStringLiteral("Track %1:").arg(c.shown + 1)));
    const QString more = QStringLiteral("… and %1 more").arg(12 - c.shown);
    EXPECT_EQ(tip.contains(more), c.shown < 12) << tip.toStdString();
    if (c.maxLines >= 6) {
      EXPECT_LE(tip.count(QStringLiteral("<br>")) + 1, c.maxLines);
    }
  }
  // Lines longer than the tooltip wrap rather than widen it past the screen.
  EXPECT_TRUE(DetailsToolTip(QStringLiteral("x")).contains(QStringLiteral("pre-wrap")));
}

// A name that looks like markup is shown as the name, on its own line.
TEST(WindowTexts, DetailsToolTipKeepsMarkupAsText) {
  const QString tip = DetailsToolTip(QStringLiteral("Name: <b>x</b> & y\nFlags: none"));
  EXPECT_TRUE(tip.contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt; &amp; y<br>Flags: none"))) << tip.toStdString();
  EXPECT_FALSE(tip.contains(QStringLiteral("<b>")));
}

}  // namespace
}  // namespace vessora::texts

namespace vessora::texts {
namespace {

// Chinese is named by its script, as its readers name it, in all three
// languages of the window; other languages keep iso-codes' names.
TEST(WindowTexts, ChineseLanguagesAreNamedAsTheirReadersNameThem) {
  struct Case {
    const char* value;
    const char* english;
    const char* simplified;
    const char* traditional;
  } cases[] = {
      {"zh-Hans", "Simplified Chinese (zh-Hans)", "简体中文 / Simplified Chinese (zh-Hans)",
       "簡體中文 / Simplified Chinese (zh-Hans)"},
      {"zh-Hant", "Traditional Chinese (zh-Hant)", "繁体中文 / Traditional Chinese (zh-Hant)",
       "繁體中文 / Traditional Chinese (zh-Hant)"},
      {"zh-TW", "Traditional Chinese (zh-TW)", "繁体中文 / Traditional Chinese (zh-TW)",
       "繁體中文 / Traditional Chinese (zh-TW)"},
      {"chi", "Chinese", "中文 / Chinese", "中文 / Chinese"},
      {"yue", "Cantonese", "粤语 / Cantonese", "粵語 / Cantonese"},
      {"cmn", "Mandarin Chinese", "普通话 / Mandarin Chinese", "普通話 / Mandarin Chinese"},
      {"fre", "French", "法语 / French", "法語 / French"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(LanguageName(c.value, i18n::Language::English).toStdString(), c.english);
    EXPECT_EQ(LanguageName(c.value, i18n::Language::SimplifiedChinese).toStdString(), c.simplified);
    EXPECT_EQ(LanguageName(c.value, i18n::Language::TraditionalChinese).toStdString(), c.traditional);
  }
}

// A rule's summary in the list reads as a list of its conditions.
TEST(WindowTexts, RuleSummariesListTheirConditions) {
  const QStringList kinds = {QStringLiteral("Video"), QStringLiteral("Audio"), QStringLiteral("Subtitles")};
  struct Case {
    const char* rule;
    const char* summary;
  } cases[] = {
      {"subtitles:chi", "Subtitles [chi]"},
      {"subtitles:chi;!forced;!sdh", "Subtitles [chi]: not forced, not hearing impaired"},
      {"audio,subtitles;codec=A_AAC;commentary", "Audio, Subtitles: codec A_AAC, commentary"},
      {"*;largest", "All types: largest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const ParsedRule parsed = ParseRule(c.rule);
    ASSERT_TRUE(parsed.rule.has_value());
    EXPECT_EQ(DescribeRule(*parsed.rule, kinds).toStdString(), c.summary);
  }
}

}  // namespace
}  // namespace vessora::texts
