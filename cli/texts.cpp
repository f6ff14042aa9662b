#include "texts.h"

#include "language.h"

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
    case LoadStatus::Missing: return translate("Texts", "The file does not exist!");
    case LoadStatus::Folder: return translate("Texts", "This is a folder, not a file!");
    case LoadStatus::NotAFile: return translate("Texts", "This is not a regular file!");
    case LoadStatus::PermissionDenied: return translate("Texts", "No permission to read this file!");
    case LoadStatus::NotMatroska:
      if (!result.detail.empty())
        return Fill(translate("Texts", "This is not a Matroska file (mkvmerge identifies it as %1)!"), {result.detail});
      return translate("Texts", "mkvinfo does not recognize this file!");
    case LoadStatus::Damaged: return translate("Texts", "The file is damaged or incomplete!");
    case LoadStatus::ToolFailed:
      if (result.signal != 0)
        return Fill(result.tool == LoadResult::Tool::Mkvmerge ? translate("Texts", "mkvinfo error: mkvmerge was ended by signal %1")
                                                              : translate("Texts", "mkvinfo error: ended by signal %1"),
                    {Number(result.signal)});
      return Fill(translate("Texts", "mkvinfo error: %1"), {result.detail});
  }
  return {};
}

std::string ListedFromIdentificationNote() {
  return translate("Texts", "The file report disagrees with mkvmerge's identification; the items are listed as mkvmerge identifies them.");
}

std::string IncompleteFileNote() {
  return translate("Texts", "The file is incomplete (perhaps not fully downloaded); only what the tools could read is listed.");
}

std::string ItemCaption(const ListedItem& item) {
  switch (item.kind) {
    case ListedItem::Kind::Track:
      if (item.type == "audio")
        return Fill(translate("Texts", "Track %1: %2, %3 [%4] %5 (%6ch, %7hz)"),
                    {item.number, item.type, item.codec, item.language, item.name, item.channels,
                     item.samplingFrequency});
      return Fill(translate("Texts", "Track %1: %2, %3 [%4] %5 "),
                  {item.number, item.type, item.codec, item.language, item.name});
    case ListedItem::Kind::Attachment:
      if (!item.description.empty())
        return Fill(translate("Texts", "Attachment: %1, %2, %3 bytes (%4)"),
                    {item.fileName, item.mimeType, item.size, item.description});
      return Fill(translate("Texts", "Attachment: %1, %2, %3 bytes "), {item.fileName, item.mimeType, item.size});
    case ListedItem::Kind::Chapters:
      return Fill(translate("Texts", "Chapters: %1"), {Number(item.chapterCount)});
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
    case ItemKind::Video: return translate("Texts", "Video");
    case ItemKind::Audio: return translate("Texts", "Audio");
    case ItemKind::Subtitles: return translate("Texts", "Subtitles");
    case ItemKind::Attachment: return translate("Texts", "Attachment");
    case ItemKind::Chapters: return translate("Texts", "Chapters");
    case ItemKind::Tags: return translate("Texts", "Tags");
    case ItemKind::Timestamps: return translate("Texts", "Timestamps");
    case ItemKind::CueSheet: return translate("Texts", "Cue sheet");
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
    text += Fill(translate("Texts", "… %1 files in all"), {Number(static_cast<long long>(paths.size()))});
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
      std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(outcome.number));
      return Fill("exit status %1", {code});
    }
    case RunFailure::PipeError: return "Pipe Error.";
    case RunFailure::ProcessError: return "Process Error.";
    case RunFailure::NothingReplaced: return translate("Texts", "No file was replaced: another command of the same extraction failed");
    case RunFailure::ShortWrite:
      if (outcome.diskFull) return DiskFull(outcome);
      return Fill(translate("Texts", "Cannot move the output file into place: it was written incomplete: %1"), {outcome.detail});
    case RunFailure::FolderInTheWay:
      return Fill(translate("Texts", "Cannot move the output file into place: a folder of that name exists: %1"), {outcome.detail});
    case RunFailure::NotMovedIn: return Fill(translate("Texts", "Cannot move the output file into place: %1"), {outcome.detail});
  }
  return outcome.detail;
}

std::string DiskFull(const RunOutcome& outcome) {
  return Fill(translate("Texts", "The disk is full: %1 bytes left on %2"),
              {Number(outcome.spaceLeft), outcome.fullFolder});
}

std::string RunFailureMessage(const RunOutcome& outcome) {
  return outcome.diskFull ? DiskFull(outcome) : RunDetail(outcome);
}

std::string OutputFolderNotWritable(std::string_view folder) {
  return Fill(translate("Texts", "You may not write to this folder: %1"), {folder});
}

std::string RunStatus(const RunOutcome& outcome) {
  switch (outcome.kind) {
    case RunOutcomeKind::Success: return translate("Texts", "Extraction succeeded!");
    case RunOutcomeKind::Warnings: return translate("Texts", "Extraction finished with warnings.");
    case RunOutcomeKind::Failed:
    case RunOutcomeKind::PipeError:
    case RunOutcomeKind::ProcessError:
      return Fill(translate("Texts", "Extraction failed: %1"), {RunFailureMessage(outcome)});
    case RunOutcomeKind::Aborted: return translate("Texts", "Aborted.");
    case RunOutcomeKind::NoOutcome: return "Error.";
  }
  return "Error.";
}

std::string RunProgress(std::string_view queueItem, int percent) {
  // The steps after the extraction that make subtitles SRT.
  if (queueItem == kOcrStep) return Fill(translate("Texts", "OCR: %1% "), {Number(percent)});
  if (queueItem == kSrtStep)
    return Fill(translate("Texts", "Converting subtitles to SRT: %1% "), {Number(percent)});
  return Fill(translate("Texts", "Extracting %1: %2% "), {queueItem, Number(percent)});
}

std::string ReadingSizesProgress(std::string_view file, int percent) {
  return Fill(translate("Texts", "Reading track sizes %1: %2% "), {file, Number(percent)});
}

std::string RemovedPartialOutputs(std::size_t count) {
  return Fill(translate("Texts", "%1 incomplete output files were removed."), {Number(static_cast<long long>(count))});
}

std::string RemovedPartialOutputsOf(std::string_view file, std::size_t count) {
  return Fill(translate("Texts", "%1: %2 incomplete output files were removed."), {file, Number(static_cast<long long>(count))});
}

std::string KeptAndWrittenElsewhere(std::string_view wanted, std::string_view given) {
  return Fill(translate("Texts", "%1 was kept: it is not a file this run could replace. The output was written as %2."),
              {wanted, given});
}

std::string UnchangedOutputs(std::size_t count) {
  return Fill(translate("Texts", "%1 output files were already there with the same contents and were left as they are."),
              {Number(static_cast<long long>(count))});
}

std::string RunRecordUnavailable(std::string_view path, std::string_view reason) {
  return Fill(translate("Texts", "The record of earlier outputs cannot be used (%1: %2); existing files are treated as unknown."),
              {path, reason});
}

std::string NothingToExtract() { return translate("Texts", "No item is checked in the track list!"); }

std::string StandardOutputFailed(std::string_view reason) {
  return Fill(translate("Texts", "Could not write to standard output: %1"), {reason});
}

std::string OutputFolderIsAFile(std::string_view path) {
  return Fill(translate("Texts", "The output folder is a file: %1"), {path});
}

std::string RuleProblem(const vessora::RuleProblem& problem) {
  switch (problem.code) {
    case RuleError::Empty: return translate("Texts", "The rule is empty: name an item type, e.g. subtitles:chi");
    case RuleError::NoKind: return translate("Texts", "The rule names no item type (* for any type)");
    case RuleError::EmptyKind: return translate("Texts", "The rule has an empty item type");
    case RuleError::UnknownKind:
      return Fill(translate("Texts", "Unknown item type \"%1\" (known: %2)"), {problem.word, KindWords()});
    case RuleError::EmptyLanguage: return translate("Texts", "The rule has an empty language");
    case RuleError::UnknownLanguage:
      return Fill(translate("Texts", "Unknown language \"%1\" (write an ISO 639 code such as chi or fre, or a BCP 47 tag such as zh-Hans)"),
                  {problem.word});
    case RuleError::EmptyCondition: return translate("Texts", "The rule has an empty condition (between two semicolons)");
    case RuleError::CodecTwice: return translate("Texts", "The rule has the codec condition twice");
    case RuleError::EmptyCodecPrefix: return translate("Texts", "The rule has an empty codec prefix");
    case RuleError::NameTwice: return translate("Texts", "The rule has the name condition twice");
    case RuleError::NoNameWords: return translate("Texts", "The rule has no word after name=");
    case RuleError::DefaultTwice: return translate("Texts", "The rule has the default condition twice");
    case RuleError::ForcedTwice: return translate("Texts", "The rule has the forced condition twice");
    case RuleError::UnknownCondition:
      return Fill(translate("Texts", "Unknown rule condition \"%1\" (known: codec=prefix, name=words, default, !default, forced, !forced, sdh, !sdh, commentary, !commentary, original, !original, visual, !visual, descriptions, !descriptions, largest, smallest)"),
                  {problem.word});
    case RuleError::ConditionTwice: return Fill(translate("Texts", "The rule has the %1 condition twice"), {problem.word});
    case RuleError::SizeTwice: return translate("Texts", "The rule has the largest/smallest condition twice");
  }
  return {};
}

std::string TemplateProblem(const vessora::TemplateProblem& problem) {
  switch (problem.code) {
    case TemplateError::UnclosedBrace: return translate("Texts", "A \"{\" in the template has no matching \"}\"");
    case TemplateError::UnknownPlaceholder:
      return Fill(translate("Texts", "Unknown placeholder {%1} (known: %2)"), {problem.word, PlaceholderWords()});
    case TemplateError::LoneClosingBrace: return translate("Texts", "A \"}\" in the template has no matching \"{\" (write literal braces as {{ and }})");
    case TemplateError::DriveLetter: return translate("Texts", "The template cannot start with a drive: the output must stay inside the output folder");
    case TemplateError::EmptyFolderName: return translate("Texts", "The template has an empty folder name (a / at the start, at the end or twice)");
    case TemplateError::DotFolder: return translate("Texts", "The template cannot hold \".\" or \"..\": the output must stay inside the output folder");
  }
  return {};
}

std::string InputProblem(const vessora::InputProblem& problem) {
  switch (problem.code) {
    case InputProblem::Code::UnreadableFolder:
      return Fill(translate("Texts", "%1: cannot read the folder (%2)"), {problem.path, problem.reason});
    case InputProblem::Code::NoMatroskaFiles:
      return Fill(translate("Texts", "%1: no Matroska files in the folder"), {problem.path});
    case InputProblem::Code::CannotLoad:
      return Fill("%1: %2", {problem.path, LoadFailure(problem.load)});
  }
  return {};
}

std::string BatchOutcome(BatchFileOutcome outcome, std::string_view detail) {
  const bool with = !detail.empty();
  switch (outcome) {
    case BatchFileOutcome::Pending: return translate("Texts", "Waiting");
    case BatchFileOutcome::Succeeded: return translate("Texts", "Succeeded");
    case BatchFileOutcome::Warnings: return with ? Fill(translate("Texts", "Finished with warnings: %1"), {detail}) : translate("Texts", "Finished with warnings");
    case BatchFileOutcome::NothingSelected: return translate("Texts", "No item matches the rules");
    case BatchFileOutcome::LoadFailed: return with ? Fill(translate("Texts", "Cannot read: %1"), {detail}) : translate("Texts", "Cannot read");
    case BatchFileOutcome::OutputsExist: return translate("Texts", "The output files exist already");
    case BatchFileOutcome::Failed: return with ? Fill(translate("Texts", "Failed: %1"), {detail}) : translate("Texts", "Failed");
    case BatchFileOutcome::Aborted: return translate("Texts", "Aborted");
    case BatchFileOutcome::NotRun: return translate("Texts", "Not started");
    case BatchFileOutcome::Skipped: return translate("Texts", "Skipped (the output files exist already)");
    case BatchFileOutcome::SizesUnread: return translate("Texts", "Cannot read the track sizes");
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
    case BatchDetail::Code::OutputFolderMissing: return Fill(translate("Texts", "The output folder does not exist: %1"), {detail.path});
    case BatchDetail::Code::OutputFolderDenied:
      return Fill(translate("Texts", "No permission to access the output folder: %1"), {detail.path});
    case BatchDetail::Code::FolderNotMade: return Fill(translate("Texts", "Cannot create the folder: %1"), {detail.path});
    case BatchDetail::Code::OutputFolderNotWritable: return OutputFolderNotWritable(detail.path);
    case BatchDetail::Code::Run: return RunFailureMessage(detail.run);
    case BatchDetail::Code::ByteOrderMarkKept:
      return Fill(translate("Texts", "Cannot remove the byte order mark: %1"), {detail.files.empty() ? std::string() : detail.files.front()});
    case BatchDetail::Code::KeptExisting: {
      std::string lines;
      for (const RelocatedOutput& output : detail.relocated)
        lines.append(lines.empty() ? "" : "\n").append(KeptAndWrittenElsewhere(output.wanted, output.given));
      return lines;
    }
  }
  return {};
}

std::string BatchSummary(const BatchSnapshot& snapshot) {
  auto count = [](std::size_t n) { return Number(static_cast<long long>(n)); };
  std::string text = Fill(translate("Texts", "%1 files succeeded"), {count(snapshot.succeeded)});
  auto add = [&](std::size_t n, std::string_view pattern) {
    if (n > 0) text.append(", ").append(Fill(pattern, {count(n)}));
  };
  add(snapshot.warned, translate("Texts", "%1 with warnings"));
  add(snapshot.skipped, translate("Texts", "%1 skipped"));
  add(snapshot.failed, translate("Texts", "%1 failed"));
  add(snapshot.notRun, translate("Texts", "%1 not started"));
  return text;
}

std::string RecordedOutcomeText(RecordedOutcome outcome, std::string_view errorLine) {
  const bool with = !errorLine.empty();
  switch (outcome) {
    case RecordedOutcome::Running: return translate("Texts", "Not finished");
    case RecordedOutcome::Succeeded: return translate("Texts", "Succeeded");
    case RecordedOutcome::Warnings: return with ? Fill(translate("Texts", "Finished with warnings: %1"), {errorLine}) : translate("Texts", "Finished with warnings");
    case RecordedOutcome::Failed: return with ? Fill(translate("Texts", "Failed: %1"), {errorLine}) : translate("Texts", "Failed");
    case RecordedOutcome::Aborted: return translate("Texts", "Aborted");
    case RecordedOutcome::Skipped: return translate("Texts", "Skipped (the output files exist already)");
    case RecordedOutcome::NothingToDo: return translate("Texts", "Nothing left to extract");
  }
  return {};
}

std::string IncompleteOutputMark() { return translate("Texts", "(incomplete)"); }

std::string RecordUnavailable(std::string_view path, std::string_view reason) {
  return Fill(translate("Texts", "The record of outputs %1 cannot be used: %2"), {path, reason});
}

std::string ConvertOutputExists(std::string_view path) {
  return Fill(translate("Texts", "%1 exists already (--overwrite replaces it)."), {path});
}

std::string ConvertUnknownFormat(std::string_view path) {
  return Fill(translate("Texts", "Cannot tell the subtitle format of %1: name it with --format (pgs, vobsub, ass, ssa, webvtt, srt)."),
              {path});
}

std::string ConvertOutputIsInput(std::string_view path) {
  return Fill(translate("Texts", "The SRT file would replace the file it is made from: %1"), {path});
}

std::string ConvertNoOcr() {
  return translate("Texts", "This build of vessora-cli cannot read image subtitles (it has no OCR).");
}

std::string ConvertUnreadable(std::string_view path) {
  return Fill(translate("Texts", "Cannot read the subtitles of %1."), {path});
}

std::string ConvertNoLanguageData(std::string_view language, std::string_view package,
                                  std::string_view file) {
  return Fill(translate("Texts", "No OCR language data for %1: install the package %2, or put %3 into the folder tessdata beside the program."),
              {language, package, file});
}

std::string ConvertOcrFailed(std::string_view language) {
  return Fill(translate("Texts", "OCR could not start with the language data %1."), {language});
}

std::string ConvertNotInFormat(std::string_view path, std::string_view line) {
  if (line.empty())
    return Fill(translate("Texts", "%1 is not in the subtitle format it was taken for."), {path});
  return Fill(translate("Texts", "%1 is not in the subtitle format it was taken for (line %2)."),
              {path, line});
}

std::string NoSuchProfile(std::string_view name, std::string_view path) {
  return Fill(translate("Texts", "There is no profile named %1 in %2 (see 'vessora-cli profiles')"),
              {name, path});
}

std::string ProfileUnusable(std::string_view name, std::string_view reason) {
  return Fill(translate("Texts", "The profile %1 cannot be used: %2"), {name, reason});
}

std::string ProfileProblemText(const ProfileProblem& problem) {
  switch (problem.code) {
    case ProfileProblem::Code::BadRule:
      return Fill("%1: %2", {problem.key, RuleProblem(problem.rule)});
    case ProfileProblem::Code::BadTemplate:
      return Fill("%1: %2", {problem.key, TemplateProblem(problem.nameTemplate)});
    case ProfileProblem::Code::BadValue:
      return Fill(translate("Texts", "%1 does not take the value '%2'"),
                  {problem.key, EscapeControlCharacters(problem.value)});
  }
  return {};
}

std::string ProfileSaved(std::string_view name, std::string_view path) {
  return Fill(translate("Texts", "Profile %1 saved in %2"), {name, path});
}

std::string ProfileNotSaved(std::string_view path, std::string_view reason) {
  return Fill(translate("Texts", "The profile could not be saved in %1: %2"), {path, reason});
}

std::string NotAProfileName(std::string_view name) {
  return Fill(translate("Texts", "Not a profile name: '%1' (1 to 64 bytes, without [ ] = / \\ "
                                 "or control characters, no blank at either end)"),
              {EscapeControlCharacters(name)});
}

std::string ProfileNeedsRules() {
  return translate("Texts", "A profile keeps selection rules: give --select RULE (or --profile NAME)");
}

std::string Watching(std::string_view path) {
  return Fill(translate("Texts", "Watching %1 for Matroska files"), {path});
}

std::string CannotWatch(std::string_view path, std::string_view reason) {
  return Fill(translate("Texts", "%1 cannot be watched: %2"), {path, reason});
}

std::string NotAFolder(std::string_view path) {
  return Fill(translate("Texts", "%1 is not a folder"), {path});
}

std::string NoFoldersToWatch() {
  return translate("Texts", "Name the folders to watch (or save them in the profile with watch FOLDER... --save-profile NAME)");
}

std::string WatchNeedsRules() {
  return translate("Texts", "Say which items to extract: --select RULE or --profile NAME");
}

std::string NotStartedByMediaManager() {
  return translate("Texts",
                   "Not started by Sonarr or Radarr: neither sonarr_eventtype nor "
                   "radarr_eventtype is set");
}

std::string NoFileInEvent(std::string_view program) {
  return Fill(translate("Texts", "%1 named no file to extract from"), {program});
}

}  // namespace vessora::cli::texts
