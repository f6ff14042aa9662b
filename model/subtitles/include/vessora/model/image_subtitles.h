#pragma once

// Image subtitles (PGS, VobSub) to text cues through OCR with Tesseract.
// The core of the conversion: it reads the extracted files, decodes them,
// prepares each image as Tesseract reads it best and recognises the cues
// on a pool of workers. It words nothing for a user: it returns a code and
// the values a front end words (the package or file that is missing).

#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "vessora/model/srt.h"
#include "vessora/model/subtitle_images.h"

namespace vessora::subtitles {

enum class ImageFormat { Pgs, VobSub };

struct OcrOptions {
  // The track's language: ISO 639-2 (either spelling), ISO 639-1 or a BCP 47
  // tag; empty or "und" reads English.
  std::string language;
  // The folder holding <language>.traineddata; empty: found by FindTessdata.
  std::string tessdata;
  // The folder of the running program, where FindTessdata looks first.
  std::string programDir;
  // Workers, each with its own Tesseract; 0 or less: one per core.
  int workers = 0;
  // Called with 0..100, never decreasing, from one worker thread at a time
  // (any of them); may be empty.
  std::function<void(int percent)> progress;
  // Asked before each image; stop requested: the workers end and the result
  // is Stopped.
  std::stop_token stop;
  // While this returns true the workers wait (between images); may be empty.
  std::function<bool()> paused;
};

struct OcrResult {
  enum class Code {
    Converted,       // cues holds the text (possibly none: a stream without images)
    Unreadable,      // the file is missing or not a stream of the format; detail: the path
    NoLanguageData,  // detail: the Debian package ("tesseract-ocr-chi-tra"); file: "chi_tra.traineddata"
    Stopped,         // the stop token asked for it
    Failed,          // Tesseract would not start; detail: the language
  };
  Code code = Code::Failed;
  std::string detail;
  std::string file;
  std::vector<Cue> cues;
  int images = 0;  // images decoded from the stream
};

// Tesseract's name for the language data of a track language: "eng",
// "chi_sim" (Chinese, "zh-Hans", "zh-CN", "zh-SG"), "chi_tra" (Traditional:
// "zh-Hant", "zh-TW", "zh-HK", "zh-MO", Cantonese "yue"), "jpn", "kor",
// "fra", "deu", "spa", ... (its ISO 639-2/T code for the rest). Empty and
// "und" give "eng".
std::string TesseractLanguage(std::string_view trackLanguage);

// The Debian package that installs a Tesseract language: "chi_tra" gives
// "tesseract-ocr-chi-tra".
std::string TesseractPackage(std::string_view tesseractLanguage);

// The folder to read language data from: `programDir`/tessdata when it
// exists, else $TESSDATA_PREFIX when set, else Debian's
// /usr/share/tesseract-ocr/5/tessdata.
std::string FindTessdata(const std::string& programDir);

// The cues of an extracted image subtitle track: `path` is the .sup (PGS)
// or the .idx (VobSub, with its .sub beside it). Times are the stream's:
// start and end of each image in milliseconds (90 kHz ticks / 90); an image
// the stream never clears ends 5 seconds after its start. Two images in a
// row with the same text, the second starting where the first ends (a
// palette change), make one cue.
OcrResult RecogniseImageSubtitles(const std::string& path, ImageFormat format,
                                  const OcrOptions& options);

// The same for images decoded already.
OcrResult RecogniseImages(const std::vector<SubtitleImage>& images, const OcrOptions& options);

}  // namespace vessora::subtitles
