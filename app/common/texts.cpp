#include "common/texts.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "common/qt_text.h"
#include "vessora/model/escape.h"
#include "vessora/i18n/qt_language.h"
#include "vessora/model/languages.h"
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

QString Escaped(const std::string& text) { return FromUtf8(EscapeControlCharacters(text)); }

// "12.3 MiB": one decimal in the largest binary unit that keeps the number
// at 1 or above; empty below 1 KiB, where the bytes say it all.
QString HumanSize(std::uint64_t bytes) {
  static const char* const kUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB"};
  if (bytes < 1024) return {};
  double value = static_cast<double>(bytes) / 1024.0;
  std::size_t unit = 0;
  while (value >= 1024.0 && unit + 1 < std::size(kUnits)) {
    value /= 1024.0;
    ++unit;
  }
  return QStringLiteral("%1 %2").arg(value, 0, 'f', 1).arg(QLatin1String(kUnits[unit]));
}

QString SizeLine(std::uint64_t bytes) {
  const QString human = HumanSize(bytes);
  if (human.isEmpty()) return QCoreApplication::translate("Texts", "Size: %1 bytes").arg(static_cast<qulonglong>(bytes));
  return QCoreApplication::translate("Texts", "Size: %1 (%2 bytes)").arg(human).arg(static_cast<qulonglong>(bytes));
}

// "01:23:45.678", rounded to the millisecond.
QString Clock(std::uint64_t ns) {
  const std::uint64_t ms = (ns + 500000) / 1000000;
  return QStringLiteral("%1:%2:%3.%4")
      .arg(static_cast<qulonglong>(ms / 3600000), 2, 10, QLatin1Char('0'))
      .arg(static_cast<qulonglong>(ms / 60000 % 60), 2, 10, QLatin1Char('0'))
      .arg(static_cast<qulonglong>(ms / 1000 % 60), 2, 10, QLatin1Char('0'))
      .arg(static_cast<qulonglong>(ms % 1000), 3, 10, QLatin1Char('0'));
}

QString FlagWords(const TrackDetails& details) {
  QStringList flags;
  if (details.isDefault) flags << QCoreApplication::translate("Texts", "default");
  if (details.isForced) flags << QCoreApplication::translate("Texts", "forced");
  if (details.hearingImpaired) flags << QCoreApplication::translate("Texts", "hearing impaired");
  if (details.visualImpaired) flags << QCoreApplication::translate("Texts", "visual impaired");
  if (details.textDescriptions) flags << QCoreApplication::translate("Texts", "text descriptions");
  if (details.original) flags << QCoreApplication::translate("Texts", "original language");
  if (details.commentary) flags << QCoreApplication::translate("Texts", "commentary");
  // Enabled is Matroska's default; only its absence is news.
  if (!details.enabled) flags << QCoreApplication::translate("Texts", "not enabled");
  if (flags.isEmpty()) return QCoreApplication::translate("Texts", "Flags: none");
  return QCoreApplication::translate("Texts", "Flags: %1").arg(flags.join(QStringLiteral(", ")));
}

void AddTrackLines(QStringList& lines, const BatchItem& item, std::optional<std::uint64_t> fileDurationNs) {
  const TrackDetails& details = item.details;
  // Numbered as the main window's lines are: "Track 2".
  lines << QCoreApplication::translate("Texts", "Track %1: %2, %3")
               .arg(QString::number(item.number), KindDisplayName(item.kind), Escaped(item.codecId));
  const QString label = LanguageName(item.language, i18n::CurrentLanguage());
  const QString code = Escaped(item.language);
  if (!item.languageBcp47.empty() && !label.isEmpty())
    lines << QCoreApplication::translate("Texts", "Language: %1 / %2 (%3)").arg(code, Escaped(item.languageBcp47), label);
  else if (!item.languageBcp47.empty())
    lines << QCoreApplication::translate("Texts", "Language: %1 / %2").arg(code, Escaped(item.languageBcp47));
  else if (!label.isEmpty())
    lines << QCoreApplication::translate("Texts", "Language: %1 (%2)").arg(code, label);
  else
    lines << QCoreApplication::translate("Texts", "Language: %1").arg(code);
  if (!item.trackName.empty()) lines << QCoreApplication::translate("Texts", "Name: %1").arg(Escaped(item.trackName));
  lines << FlagWords(details);
  if (details.pixelWidth && details.pixelHeight)
    lines << QCoreApplication::translate("Texts", "Picture: %1 × %2 pixels")
                 .arg(static_cast<qulonglong>(*details.pixelWidth))
                 .arg(static_cast<qulonglong>(*details.pixelHeight));
  // One channel is "1 channel": the English texts have no plural forms of
  // their own, so the one-channel sentences are texts of their own.
  const bool mono = details.channels == 1u;
  if (details.channels && details.samplingFrequency)
    lines << (mono ? QCoreApplication::translate("Texts", "Sound: 1 channel, %1 Hz")
                         .arg(static_cast<qulonglong>(*details.samplingFrequency))
                   : QCoreApplication::translate("Texts", "Sound: %1 channels, %2 Hz")
                         .arg(static_cast<qulonglong>(*details.channels))
                         .arg(static_cast<qulonglong>(*details.samplingFrequency)));
  else if (details.channels)
    lines << (mono ? QCoreApplication::translate("Texts", "Sound: 1 channel")
                   : QCoreApplication::translate("Texts", "Sound: %1 channels")
                         .arg(static_cast<qulonglong>(*details.channels)));
  else if (details.samplingFrequency)
    lines << QCoreApplication::translate("Texts", "Sound: %1 Hz").arg(static_cast<qulonglong>(*details.samplingFrequency));
  if (const auto ms = details.DelayMilliseconds())
    lines << QCoreApplication::translate("Texts", "Delay: %1 ms").arg(static_cast<qlonglong>(*ms));
  const TrackStatistics& statistics = details.statistics;
  // The file's duration says how long the track can be, not how long it
  // is (a forced subtitle may hold one cue): it is called so.
  if (statistics.durationNs)
    lines << QCoreApplication::translate("Texts", "Duration: %1").arg(Clock(*statistics.durationNs));
  else if (fileDurationNs)
    lines << QCoreApplication::translate("Texts", "File duration: %1").arg(Clock(*fileDurationNs));
  if (statistics.bytes) lines << SizeLine(*statistics.bytes);
  if (statistics.bitRate) {
    lines << QCoreApplication::translate("Texts", "Bit rate: %1 kbit/s")
                 .arg(static_cast<qulonglong>((*statistics.bitRate + 500) / 1000));
  }
  if (statistics.frames)
    lines << QCoreApplication::translate("Texts", "Frames: %1").arg(static_cast<qulonglong>(*statistics.frames));
}

}  // namespace

QString LoadFailure(const LoadResult& result) {
  switch (result.status) {
    case LoadStatus::Loaded: return {};
    case LoadStatus::Missing: return QCoreApplication::translate("Texts", "The file does not exist!");
    case LoadStatus::Folder: return QCoreApplication::translate("Texts", "This is a folder, not a file!");
    case LoadStatus::NotAFile: return QCoreApplication::translate("Texts", "This is not a regular file!");
    case LoadStatus::PermissionDenied: return QCoreApplication::translate("Texts", "No permission to read this file!");
    case LoadStatus::NotMatroska:
      if (!result.detail.empty())
        return QCoreApplication::translate("Texts", "This is not a Matroska file (mkvmerge identifies it as %1)!").arg(FromUtf8(result.detail));
      return QCoreApplication::translate("Texts", "mkvinfo does not recognize this file!");
    case LoadStatus::Damaged: return QCoreApplication::translate("Texts", "The file is damaged or incomplete!");
    case LoadStatus::ToolFailed:
      if (result.signal != 0 && result.tool == LoadResult::Tool::Mkvmerge)
        return QCoreApplication::translate("Texts", "mkvinfo error: mkvmerge was ended by signal %1").arg(result.signal);
      if (result.signal != 0) return QCoreApplication::translate("Texts", "mkvinfo error: ended by signal %1").arg(result.signal);
      return QCoreApplication::translate("Texts", "mkvinfo error: %1").arg(FromUtf8(result.detail));
  }
  return {};
}

QString ListedFromIdentificationNote() {
  return QCoreApplication::translate("Texts", "The file report disagrees with mkvmerge's identification; the items are listed as mkvmerge identifies them.");
}

QString IncompleteFileNote() {
  return QCoreApplication::translate("Texts", "The file is incomplete (perhaps not fully downloaded); only what the tools could read is listed.");
}

namespace {

// The track type of a list line: the report's word, which the Simplified
// Chinese lines keep as they always have and the Traditional ones word.
QString ListedTrackType(const std::string& type) {
  static constexpr const char* kTypes[][2] = {
      QT_TRANSLATE_NOOP3("Texts", "video", "track type in an item line"),
      QT_TRANSLATE_NOOP3("Texts", "audio", "track type in an item line"),
      QT_TRANSLATE_NOOP3("Texts", "subtitles", "track type in an item line")};
  for (const auto& known : kTypes)
    if (type == known[0]) return QCoreApplication::translate("Texts", known[0], known[1]);
  return FromUtf8(type);
}

}  // namespace

QString ItemCaption(const ListedItem& item) {
  switch (item.kind) {
    case ListedItem::Kind::Track:
      if (item.type == "audio")
        return QCoreApplication::translate("Texts", "Track %1: %2, %3 [%4] %5 (%6ch, %7hz)")
            .arg(FromUtf8(item.number), ListedTrackType(item.type), FromUtf8(item.codec),
                 FromUtf8(item.language), FromUtf8(item.name), FromUtf8(item.channels),
                 FromUtf8(item.samplingFrequency));
      return QCoreApplication::translate("Texts", "Track %1: %2, %3 [%4] %5 ")
          .arg(FromUtf8(item.number), ListedTrackType(item.type), FromUtf8(item.codec),
               FromUtf8(item.language), FromUtf8(item.name));
    case ListedItem::Kind::Attachment:
      if (!item.description.empty())
        return QCoreApplication::translate("Texts", "Attachment: %1, %2, %3 bytes (%4)")
            .arg(FromUtf8(item.fileName), FromUtf8(item.mimeType), FromUtf8(item.size), FromUtf8(item.description));
      return QCoreApplication::translate("Texts", "Attachment: %1, %2, %3 bytes ")
          .arg(FromUtf8(item.fileName), FromUtf8(item.mimeType), FromUtf8(item.size));
    case ListedItem::Kind::Chapters:
      return QCoreApplication::translate("Texts", "Chapters: %1").arg(item.chapterCount);
  }
  return {};
}

QString KindDisplayName(ItemKind kind) {
  switch (kind) {
    case ItemKind::Video: return QCoreApplication::translate("Texts", "Video");
    case ItemKind::Audio: return QCoreApplication::translate("Texts", "Audio");
    case ItemKind::Subtitles: return QCoreApplication::translate("Texts", "Subtitles");
    case ItemKind::Attachment: return QCoreApplication::translate("Texts", "Attachment");
    case ItemKind::Chapters: return QCoreApplication::translate("Texts", "Chapters");
    case ItemKind::Tags: return QCoreApplication::translate("Texts", "Tags");
    case ItemKind::Timestamps: return QCoreApplication::translate("Texts", "Timestamps");
    case ItemKind::CueSheet: return QCoreApplication::translate("Texts", "Cue sheet");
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

namespace {

// Chinese as Chinese readers name it, where iso-codes' names ("汉语",
// "Chinese" for a tag of either script) are not what a reader looks for.
struct ChineseName {
  const char* english;
  const char* simplified;
  const char* traditional;
};

std::optional<ChineseName> ChineseNameOf(const LanguageCode& row, std::string_view value) {
  if (row.code == "yue") return ChineseName{"Cantonese", "粤语", "粵語"};
  if (row.code == "cmn") return ChineseName{"Mandarin Chinese", "普通话", "普通話"};
  if (row.code != "zho") return std::nullopt;
  switch (ChineseScriptOf(value)) {
    case ChineseScript::Simplified: return ChineseName{"Simplified Chinese", "简体中文", "簡體中文"};
    case ChineseScript::Traditional: return ChineseName{"Traditional Chinese", "繁体中文", "繁體中文"};
    case ChineseScript::Unstated: break;
  }
  return ChineseName{"Chinese", "中文", "中文"};
}

}  // namespace

QString LanguageName(const std::string& value, i18n::Language language) {
  const std::size_t dash = value.find('-');
  const LanguageCode* row = FindLanguage(std::string_view(value).substr(0, dash));
  if (!row || row->name.empty()) return {};
  QString name;
  if (const std::optional<ChineseName> chinese = ChineseNameOf(*row, value)) {
    name = QString::fromUtf8(chinese->english);
    if (language == i18n::Language::SimplifiedChinese)
      name = QString::fromUtf8(chinese->simplified) + QStringLiteral(" / ") + name;
    else if (language == i18n::Language::TraditionalChinese)
      name = QString::fromUtf8(chinese->traditional) + QStringLiteral(" / ") + name;
  } else {
    if (language == i18n::Language::SimplifiedChinese) return FromUtf8(LanguageLabel(value));
    name = FromUtf8(std::string(row->name));
    if (language == i18n::Language::TraditionalChinese && !row->traditionalName.empty())
      name = FromUtf8(std::string(row->traditionalName)) + QStringLiteral(" / ") + name;
  }
  if (dash != std::string::npos) name += QStringLiteral(" (%1)").arg(FromUtf8(value));
  return name;
}

QString ItemDetails(const BatchItem& item, std::optional<std::uint64_t> fileDurationNs, int chapterCount) {
  QStringList lines;
  if (IsTrackKind(item.kind)) {
    AddTrackLines(lines, item, fileDurationNs);
  } else if (item.kind == ItemKind::Attachment) {
    lines << QCoreApplication::translate("Texts", "%1 %2: %3")
                 .arg(KindDisplayName(item.kind), QString::number(item.number), Escaped(item.storedName));
    if (!item.mimeType.empty())
      lines << QCoreApplication::translate("Texts", "MIME type: %1").arg(Escaped(item.mimeType));
    if (item.size) lines << SizeLine(*item.size);
    if (!item.description.empty())
      lines << QCoreApplication::translate("Texts", "Description: %1").arg(Escaped(item.description));
  } else if (item.kind == ItemKind::Chapters && chapterCount >= 0) {
    lines << QCoreApplication::translate("Texts", "Chapters: %1").arg(chapterCount);
  } else {
    lines << KindDisplayName(item.kind);
  }
  return lines.join(QLatin1Char('\n'));
}

QString DetailsToolTip(const QString& text) {
  // pre-wrap keeps the lines and their blanks and wraps what is wider than
  // the tooltip (Qt gives word-wrapped rich text about 80 characters, and
  // breaks a word without spaces anywhere).
  return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>")
      .arg(text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
}

QString DetailsToolTip(const QStringList& blocks, int maxLines) {
  QStringList shown;
  int lines = 0;
  qsizetype next = 0;
  for (; next < blocks.size(); ++next) {
    const int more = static_cast<int>(blocks[next].count(QLatin1Char('\n'))) + (shown.isEmpty() ? 1 : 2);
    // The last line is kept for the count of what is left out.
    if (!shown.isEmpty() && lines + more > maxLines - 2) break;
    shown << blocks[next];
    lines += more;
  }
  if (next < blocks.size())
    shown << QCoreApplication::translate("Texts", "… and %1 more").arg(blocks.size() - next);
  return DetailsToolTip(shown.join(QStringLiteral("\n\n")));
}

int ToolTipLines(const QWidget* widget) {
  const QScreen* screen = widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return 40;
  const int line = QFontMetrics(QToolTip::font()).lineSpacing();
  // Three quarters of the screen: the tooltip's margins, and lines that
  // wrap, take the rest.
  return std::max(8, screen->availableGeometry().height() * 3 / 4 / std::max(1, line));
}

QString ByteOrderMarksKept(const std::vector<std::string>& failed) {
  QStringList lines;
  for (const std::string& failure : failed)
    lines << QCoreApplication::translate("Texts", "Cannot remove the byte order mark: %1").arg(Escaped(failure));
  return lines.join(QLatin1Char('\n'));
}

QString KeptAndWrittenElsewhere(const std::vector<RelocatedOutput>& relocated) {
  QStringList lines;
  for (const RelocatedOutput& output : relocated)
    lines << QCoreApplication::translate("Texts", "%1 was kept: it is not a file this run could replace. The output was written as %2.")
                 .arg(Escaped(output.wanted), Escaped(output.given));
  return lines.join(QLatin1Char('\n'));
}

QString UnchangedOutputs(std::size_t count) {
  return QCoreApplication::translate("Texts", "%1 output files were already there with the same contents and were left as they are.")
      .arg(count);
}

QString RecordUnavailable(const std::string& path, const std::string& reason) {
  return QCoreApplication::translate("Texts", "The record of earlier outputs cannot be used (%1: %2); existing files are treated as unknown.")
      .arg(Escaped(path), Escaped(reason));
}

QString DescribeFiles(const std::vector<std::string>& paths, std::size_t maxShown) {
  QStringList lines;
  const std::size_t shown = std::min(paths.size(), maxShown);
  for (std::size_t i = 0; i < shown; ++i) lines << FileNameOf(paths[i]);
  if (paths.size() > shown)
    lines << QCoreApplication::translate("Texts", "… %1 files in all").arg(static_cast<qulonglong>(paths.size()));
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
    case RunFailure::NothingReplaced: return QCoreApplication::translate("Texts", "No file was replaced: another command of the same extraction failed");
    case RunFailure::ShortWrite:
      if (outcome.diskFull) return DiskFull(outcome);
      return QCoreApplication::translate("Texts", "Cannot move the output file into place: it was written incomplete: %1").arg(FromUtf8(outcome.detail));
    case RunFailure::FolderInTheWay:
      return QCoreApplication::translate("Texts", "Cannot move the output file into place: a folder of that name exists: %1").arg(FromUtf8(outcome.detail));
    case RunFailure::NotMovedIn: return QCoreApplication::translate("Texts", "Cannot move the output file into place: %1").arg(FromUtf8(outcome.detail));
  }
  return FromUtf8(outcome.detail);
}

QString DiskFull(const RunOutcome& outcome) {
  return QCoreApplication::translate("Texts", "The disk is full: %1 bytes left on %2")
      .arg(QString::number(outcome.spaceLeft), FromUtf8(outcome.fullFolder));
}

QString RunFailureMessage(const RunOutcome& outcome) {
  return outcome.diskFull ? DiskFull(outcome) : RunDetail(outcome);
}

QString OutputFolderNotWritable(const std::string& folder) {
  return QCoreApplication::translate("Texts", "You may not write to this folder: %1").arg(FromUtf8(folder));
}

QString RunStatus(const RunOutcome& outcome) {
  switch (outcome.kind) {
    case RunOutcomeKind::Success: return QCoreApplication::translate("Texts", "Extraction succeeded!");
    case RunOutcomeKind::Warnings: return QCoreApplication::translate("Texts", "Extraction finished with warnings.");
    case RunOutcomeKind::Failed:
    case RunOutcomeKind::PipeError:
    case RunOutcomeKind::ProcessError:
      return QCoreApplication::translate("Texts", "Extraction failed: %1").arg(RunFailureMessage(outcome));
    case RunOutcomeKind::Aborted: return QCoreApplication::translate("Texts", "Aborted.");
    case RunOutcomeKind::NoOutcome: return QStringLiteral("Error.");
  }
  return QStringLiteral("Error.");
}

QString RuleProblem(const vessora::RuleProblem& problem) {
  const QString word = FromUtf8(problem.word);
  switch (problem.code) {
    case RuleError::Empty: return QCoreApplication::translate("Texts", "The rule is empty: name an item type, e.g. subtitles:chi");
    case RuleError::NoKind: return QCoreApplication::translate("Texts", "The rule names no item type (* for any type)");
    case RuleError::EmptyKind: return QCoreApplication::translate("Texts", "The rule has an empty item type");
    case RuleError::UnknownKind:
      return QCoreApplication::translate("Texts", "Unknown item type \"%1\" (known: %2)").arg(word, KindWords());
    case RuleError::EmptyLanguage: return QCoreApplication::translate("Texts", "The rule has an empty language");
    case RuleError::UnknownLanguage:
      return QCoreApplication::translate("Texts", "Unknown language \"%1\" (write an ISO 639 code such as chi or fre, or a BCP 47 tag such as zh-Hans)")
          .arg(word);
    case RuleError::EmptyCondition: return QCoreApplication::translate("Texts", "The rule has an empty condition (between two semicolons)");
    case RuleError::CodecTwice: return QCoreApplication::translate("Texts", "The rule has the codec condition twice");
    case RuleError::EmptyCodecPrefix: return QCoreApplication::translate("Texts", "The rule has an empty codec prefix");
    case RuleError::NameTwice: return QCoreApplication::translate("Texts", "The rule has the name condition twice");
    case RuleError::NoNameWords: return QCoreApplication::translate("Texts", "The rule has no word after name=");
    case RuleError::DefaultTwice: return QCoreApplication::translate("Texts", "The rule has the default condition twice");
    case RuleError::ForcedTwice: return QCoreApplication::translate("Texts", "The rule has the forced condition twice");
    case RuleError::UnknownCondition:
      return QCoreApplication::translate("Texts", "Unknown rule condition \"%1\" (known: codec=prefix, name=words, default, !default, forced, !forced, sdh, !sdh, commentary, !commentary, original, !original, visual, !visual, descriptions, !descriptions, largest, smallest)")
          .arg(word);
    case RuleError::ConditionTwice: return QCoreApplication::translate("Texts", "The rule has the %1 condition twice").arg(word);
    case RuleError::SizeTwice: return QCoreApplication::translate("Texts", "The rule has the largest/smallest condition twice");
  }
  return {};
}

QString TemplateProblem(const vessora::TemplateProblem& problem) {
  switch (problem.code) {
    case TemplateError::UnclosedBrace: return QCoreApplication::translate("Texts", "A \"{\" in the template has no matching \"}\"");
    case TemplateError::UnknownPlaceholder:
      return QCoreApplication::translate("Texts", "Unknown placeholder {%1} (known: %2)").arg(FromUtf8(problem.word), PlaceholderWords());
    case TemplateError::LoneClosingBrace:
      return QCoreApplication::translate("Texts", "A \"}\" in the template has no matching \"{\" (write literal braces as {{ and }})");
    case TemplateError::DriveLetter:
      return QCoreApplication::translate("Texts", "The template cannot start with a drive: the output must stay inside the output folder");
    case TemplateError::EmptyFolderName:
      return QCoreApplication::translate("Texts", "The template has an empty folder name (a / at the start, at the end or twice)");
    case TemplateError::DotFolder:
      return QCoreApplication::translate("Texts", "The template cannot hold \".\" or \"..\": the output must stay inside the output folder");
  }
  return {};
}

QString TemplateProblemMessage(const vessora::TemplateProblem& problem) {
  return QCoreApplication::translate("Texts", "The naming template is wrong: %1").arg(TemplateProblem(problem));
}

QString InputProblem(const vessora::InputProblem& problem) {
  const QString path = FromUtf8(problem.path);
  switch (problem.code) {
    case InputProblem::Code::UnreadableFolder:
      return QCoreApplication::translate("Texts", "%1: cannot read the folder (%2)").arg(path, FromUtf8(problem.reason));
    case InputProblem::Code::NoMatroskaFiles:
      return QCoreApplication::translate("Texts", "%1: no Matroska files in the folder").arg(path);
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

QString CannotRead(const QString& why) { return QCoreApplication::translate("Texts", "Cannot read: %1").arg(why); }

QString BatchOutcome(BatchFileOutcome outcome, const QString& detail) {
  const bool with = !detail.isEmpty();
  switch (outcome) {
    case BatchFileOutcome::Pending: return QCoreApplication::translate("Texts", "Waiting");
    case BatchFileOutcome::Succeeded: return QCoreApplication::translate("Texts", "Succeeded");
    case BatchFileOutcome::Warnings:
      return with ? QCoreApplication::translate("Texts", "Finished with warnings: %1").arg(detail) : QCoreApplication::translate("Texts", "Finished with warnings");
    case BatchFileOutcome::NothingSelected: return QCoreApplication::translate("Texts", "No item matches the rules");
    case BatchFileOutcome::LoadFailed: return with ? CannotRead(detail) : QCoreApplication::translate("Texts", "Cannot read");
    case BatchFileOutcome::OutputsExist: return QCoreApplication::translate("Texts", "The output files exist already");
    case BatchFileOutcome::Failed:
      return with ? QCoreApplication::translate("Texts", "Failed: %1").arg(detail) : QCoreApplication::translate("Texts", "Failed");
    case BatchFileOutcome::Aborted: return QCoreApplication::translate("Texts", "Aborted");
    case BatchFileOutcome::NotRun: return QCoreApplication::translate("Texts", "Not started");
    case BatchFileOutcome::Skipped: return QCoreApplication::translate("Texts", "Skipped (the output files exist already)");
    case BatchFileOutcome::SizesUnread: return QCoreApplication::translate("Texts", "Cannot read the track sizes");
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
      return QCoreApplication::translate("Texts", "The output folder does not exist: %1").arg(FromUtf8(detail.path));
    case BatchDetail::Code::OutputFolderDenied:
      return QCoreApplication::translate("Texts", "No permission to access the output folder: %1").arg(FromUtf8(detail.path));
    case BatchDetail::Code::FolderNotMade:
      return QCoreApplication::translate("Texts", "Cannot create the folder: %1").arg(FromUtf8(detail.path));
    case BatchDetail::Code::OutputFolderNotWritable: return OutputFolderNotWritable(detail.path);
    case BatchDetail::Code::Run: return RunFailureMessage(detail.run);
    case BatchDetail::Code::ByteOrderMarkKept:
      return QCoreApplication::translate("Texts", "Cannot remove the byte order mark: %1")
          .arg(detail.files.empty() ? QString() : FromUtf8(detail.files.front()));
    case BatchDetail::Code::KeptExisting:
      return KeptAndWrittenElsewhere(detail.relocated);
  }
  return {};
}

QString BatchSummary(const BatchSnapshot& snapshot) {
  QStringList parts;
  parts << QCoreApplication::translate("Texts", "%1 files succeeded").arg(static_cast<qulonglong>(snapshot.succeeded));
  if (snapshot.warned > 0)
    parts << QCoreApplication::translate("Texts", "%1 with warnings").arg(static_cast<qulonglong>(snapshot.warned));
  if (snapshot.skipped > 0)
    parts << QCoreApplication::translate("Texts", "%1 skipped").arg(static_cast<qulonglong>(snapshot.skipped));
  if (snapshot.failed > 0)
    parts << QCoreApplication::translate("Texts", "%1 failed").arg(static_cast<qulonglong>(snapshot.failed));
  if (snapshot.notRun > 0)
    parts << QCoreApplication::translate("Texts", "%1 not started").arg(static_cast<qulonglong>(snapshot.notRun));
  return parts.join(QStringLiteral(", "));
}

}  // namespace vessora::texts
