#include "convert.h"

#include <algorithm>
#include <mutex>
#include <ostream>

#include "cli.h"
#include "texts.h"
#include "vessora/model/output_files.h"
#include "vessora/model/srt.h"
#include "vessora/model/subtitle_formats.h"
#include "vessora/model/text_subtitles.h"
#include "vessora/platform/files.h"
#include "vessora/platform/staging.h"
#include "vessora/platform/system.h"

namespace vessora::cli {

namespace {

using subtitles::SubtitleFormat;

int Fail(std::ostream& err, const std::string& message) {
  // The line the extraction run takes as the reason when it runs this.
  err << "Error: " << message << '\n';
  return kExitFailure;
}

// Writes `text` at `path` as one new file: through a temporary file beside
// it, moved in without replacing anything (or replacing, with `overwrite`),
// so that a reader never finds half an SRT and nothing is left on failure.
std::optional<std::string> WriteNew(const std::string& path, const std::string& text,
                                    bool overwrite) {
  if (overwrite) {
    if (auto error = platform::ReplaceFileAtomically(path, text)) return error->Text();
    return std::nullopt;
  }
  if (platform::PathTaken(path)) return texts::ConvertOutputExists(path);
  const std::size_t cut = path.find_last_of("/\\");
  const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  const std::string temporary = folder + ".vessora-convert-" +
                                std::to_string(platform::CurrentProcessId()) + ".srt";
  if (auto error = platform::ReplaceFileAtomically(temporary, text)) return error->Text();
  const platform::MoveOutcome moved = platform::MoveFileNoReplace(temporary, path);
  if (moved.result == platform::MoveResult::Moved) return std::nullopt;
  platform::RemoveFile(temporary);
  if (moved.result == platform::MoveResult::TargetTaken) return texts::ConvertOutputExists(path);
  return moved.error ? moved.error->Text() : path;
}

}  // namespace

int Convert(const ConvertOptions& options, std::ostream& out, std::ostream& err) {
  const std::string input = platform::AbsolutePath(options.input);
  const std::size_t nameAt = input.find_last_of("/\\") + 1;  // npos + 1 == 0
  auto [stem, extension] = SplitExtension(std::string_view(input).substr(nameAt));
  stem.insert(0, input, 0, nameAt);
  std::optional<SubtitleFormat> format =
      options.format.empty() ? subtitles::SubtitleFormatOfExtension(extension)
                             : subtitles::SubtitleFormatFromWord(options.format);
  if (!format) return Fail(err, texts::ConvertUnknownFormat(input));
  const std::string output =
      options.output.empty() ? stem + ".srt" : platform::AbsolutePath(options.output);
  if (NamesSameFile(output, input)) return Fail(err, texts::ConvertOutputIsInput(output));
  // Known before the work: a file there is kept (the move in checks again).
  if (!options.overwrite && platform::PathTaken(output))
    return Fail(err, texts::ConvertOutputExists(output));

  std::vector<subtitles::Cue> cues;
  if (subtitles::IsImageFormat(*format)) {
    subtitles::OcrOptions ocr;
    ocr.language = options.trackLanguage;
    ocr.programDir = platform::ApplicationFolder();
    // The run reads the last line the program printed: one per step.
    std::mutex printing;
    int shown = -1;
    ocr.progress = [&](int percent) {
      std::lock_guard lock(printing);
      if (percent == shown) return;
      shown = percent;
      out << "Progress: " << percent << "%\n" << std::flush;
    };
    const std::optional<subtitles::OcrResult> result = ReadImageSubtitles(
        input, *format == SubtitleFormat::Pgs ? subtitles::ImageFormat::Pgs
                                               : subtitles::ImageFormat::VobSub,
        ocr);
    if (!result) return Fail(err, texts::ConvertNoOcr());
    using Code = subtitles::OcrResult::Code;
    switch (result->code) {
      case Code::Converted: cues = result->cues; break;
      case Code::Unreadable: return Fail(err, texts::ConvertUnreadable(input));
      case Code::NoLanguageData: {
        // "chi_tra.traineddata" is the data of "chi_tra".
        const std::string& file = result->file;
        return Fail(err, texts::ConvertNoLanguageData(file.substr(0, file.rfind('.')),
                                                      result->detail, file));
      }
      case Code::Stopped:
      case Code::Failed: return Fail(err, texts::ConvertOcrFailed(result->detail));
    }
  } else {
    const subtitles::TextFormat textFormat =
        *format == SubtitleFormat::Ass     ? subtitles::TextFormat::Ass
        : *format == SubtitleFormat::Ssa   ? subtitles::TextFormat::Ssa
        : *format == SubtitleFormat::WebVtt ? subtitles::TextFormat::WebVtt
                                            : subtitles::TextFormat::Srt;
    const subtitles::TextResult result = subtitles::ConvertTextSubtitles(input, textFormat);
    using Code = subtitles::TextResult::Code;
    switch (result.code) {
      case Code::Converted: cues = result.cues; break;
      case Code::Unreadable: return Fail(err, texts::ConvertUnreadable(input));
      case Code::Failed: return Fail(err, texts::ConvertNotInFormat(input, result.detail));
    }
  }
  if (const auto problem = WriteNew(output, subtitles::SrtDocument(cues), options.overwrite))
    return Fail(err, *problem);
  out << output << '\n';
  return kExitOk;
}

}  // namespace vessora::cli
