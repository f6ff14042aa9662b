#include "vessora/model/image_subtitles.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#if VESSORA_OCR_OPENMP
#include <omp.h>
#endif

#include "vessora/model/languages.h"
#include "vessora/model/ocr_prepare.h"

namespace vessora::subtitles {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  bytes = s.str();
  return true;
}

bool IsCjk(std::string_view language) {
  return language == "chi_sim" || language == "chi_tra" || language == "jpn" || language == "kor";
}

// Code points that CJK text runs together without spaces: ideographs, kana,
// hangul, and the full-width punctuation among them.
bool CjkCodePoint(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

std::u32string Utf32(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < n && i + static_cast<std::size_t>(k) < s.size(); ++k)
      cp = cp << 6 | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    out += cp;
    i += static_cast<std::size_t>(n);
  }
  return out;
}

std::string Utf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The fixes of what Tesseract misreads in subtitles, each safe on its own:
// CJK text has no spaces between its characters and full-width
// punctuation; Latin subtitles hold no "|" (it is a capital I).
std::string CleanLine(std::string text, std::string_view language) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  std::u32string s = Utf32(text);
  if (IsCjk(language)) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == U' ') {
        const char32_t before = out.empty() ? 0 : out.back();
        const char32_t after = i + 1 < s.size() ? s[i + 1] : 0;
        if (CjkCodePoint(before) || CjkCodePoint(after)) continue;
      }
      char32_t c = s[i];
      const bool nearCjk = (!out.empty() && CjkCodePoint(out.back())) ||
                           (i + 1 < s.size() && CjkCodePoint(s[i + 1])) || i + 1 == s.size();
      if (nearCjk) {
        switch (c) {
          case U',': c = U'，'; break;
          case U'?': c = U'？'; break;
          case U'!': c = U'！'; break;
          case U':': c = U'：'; break;
          case U';': c = U'；'; break;
          default: break;
        }
      }
      out += c;
    }
    s = out;
  } else {
    for (char32_t& c : s)
      if (c == U'|') c = U'I';
    if (language == "eng") {
      // "1st" read as "Ist": an ordinal's digit taken for a capital I.
      std::u32string out;
      for (std::size_t i = 0; i < s.size(); ++i) {
        const bool wordStart = i == 0 || s[i - 1] == U' ';
        if (wordStart && s.compare(i, 3, U"Ist") == 0 &&
            (i + 3 == s.size() || !std::isalpha(static_cast<int>(s[i + 3] < 128 ? s[i + 3] : 'a')))) {
          out += U"1st";
          i += 2;
          continue;
        }
        out += s[i];
      }
      s = out;
    }
  }
  return Utf8(s);
}

// The music notes the line's shape showed at its start or end (blanked
// out of what Tesseract read).
std::string PlaceNotes(const std::string& text, bool first, bool last) {
  std::string out = text;
  if (first) out = out.empty() ? "♪" : "♪ " + out;
  if (last) out = out.empty() ? "♪" : out + " ♪";
  return out;
}

// Tesseract's parallel loops run serially, on the thread that calls it:
// the workers are the parallelism. The setting is the calling thread's
// (each thread starts with the process's defaults), so each worker makes it.
void KeepTesseractOnCallingThreads() {
#if VESSORA_OCR_OPENMP
  omp_set_max_active_levels(0);
#endif
}

struct ImageText {
  bool done = false;
  std::string text;
};

}  // namespace

std::string TesseractLanguage(std::string_view trackLanguage) {
  const std::string tag = Lower(trackLanguage);
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = tag.find_first_of("-_", start);
    parts.push_back(tag.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const LanguageCode* found = FindLanguage(parts[0]);
  if (!found || found->code == "und" || found->code == "zxx" || found->code == "mul") return "eng";
  const std::string code(found->code);
  if (code == "zho" || code == "yue") {
    // Cantonese is written in traditional characters unless the tag says
    // otherwise; Chinese of no stated script in simplified ones.
    const ChineseScript script = ChineseScriptOf(trackLanguage);
    const bool traditional = script == ChineseScript::Traditional ||
                             (code == "yue" && script == ChineseScript::Unstated);
    return traditional ? "chi_tra" : "chi_sim";
  }
  return code;
}

std::string TesseractPackage(std::string_view tesseractLanguage) {
  std::string name = "tesseract-ocr-" + std::string(tesseractLanguage);
  std::replace(name.begin(), name.end(), '_', '-');
  return name;
}

std::string FindTessdata(const std::string& programDir) {
  std::error_code ec;
  if (!programDir.empty()) {
    const std::filesystem::path beside = std::filesystem::path(programDir) / "tessdata";
    if (std::filesystem::is_directory(beside, ec)) return beside.string();
  }
  if (const char* prefix = std::getenv("TESSDATA_PREFIX"); prefix && *prefix) return prefix;
  return "/usr/share/tesseract-ocr/5/tessdata";
}

OcrResult RecogniseImageSubtitles(const std::string& path, ImageFormat format,
                                  const OcrOptions& options) {
  OcrResult result;
  std::string bytes;
  std::optional<std::vector<SubtitleImage>> images;
  if (format == ImageFormat::Pgs) {
    if (ReadFile(path, bytes)) images = DecodePgs(bytes);
  } else {
    std::string sub;
    std::filesystem::path subPath(path);
    subPath.replace_extension(".sub");
    if (ReadFile(path, bytes) && ReadFile(subPath.string(), sub)) images = DecodeVobSub(bytes, sub);
  }
  if (!images) {
    result.code = OcrResult::Code::Unreadable;
    result.detail = path;
    return result;
  }
  return RecogniseImages(*images, options);
}

OcrResult RecogniseImages(const std::vector<SubtitleImage>& images, const OcrOptions& options) {
  OcrResult result;
  result.images = static_cast<int>(images.size());
  const std::string language = TesseractLanguage(options.language);
  const std::string tessdata = options.tessdata.empty() ? FindTessdata(options.programDir) : options.tessdata;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::path(tessdata) / (language + ".traineddata"), ec)) {
    result.code = OcrResult::Code::NoLanguageData;
    result.detail = TesseractPackage(language);
    result.file = language + ".traineddata";
    return result;
  }
  const bool cjk = IsCjk(language);
  // Leptonica talks on standard error about what its build lacks: a note
  // per line when Tesseract hands a line on as PNG and a build without
  // libpng (ours for Windows) writes BMP instead, and errors about a debug
  // font it cannot make without libtiff. None of it touches the result,
  // and every failure that does comes back as our own code; the user of
  // the command line is spared the noise.
  setMsgSeverity(L_SEVERITY_NONE);

  int workers = options.workers > 0 ? options.workers
                                    : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  workers = std::max(1, std::min<int>(workers, static_cast<int>(images.size())));
  std::vector<ImageText> texts(images.size());
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex progressMutex;
  std::size_t done = 0;
  int lastPercent = -1;
  auto report = [&] {
    std::lock_guard lock(progressMutex);
    ++done;
    const int percent = static_cast<int>(done * 100 / images.size());
    if (percent != lastPercent && options.progress) options.progress(percent);
    lastPercent = percent;
  };

  auto work = [&] {
    KeepTesseractOnCallingThreads();
    tesseract::TessBaseAPI api;
    if (api.Init(tessdata.c_str(), language.c_str(), tesseract::OEM_LSTM_ONLY) != 0) {
      failed = true;
      return;
    }
    api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    for (;;) {
      while (options.paused && options.paused() && !options.stop.stop_requested())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (options.stop.stop_requested() || failed) return;
      const std::size_t i = next++;
      if (i >= images.size()) return;
      const SubtitleImage& image = images[i];
      // Lines of text about 40 pixels from ascender to descender: an
      // x-height near 20, where Tesseract's line models read best.
      const std::vector<TextLine> lines = PrepareLines(image, cjk ? 44 : 40);
      std::string text;
      int bottom = 0;
      for (const SubtitleBitmap& b : image.bitmaps) bottom = std::max(bottom, b.y + b.height);
      if (!lines.empty() && bottom * 2 < image.frameHeight) text = "{\\an8}";
      bool first = true;
      for (const TextLine& line : lines) {
        api.SetImage(line.image.pixels.data(), line.image.width, line.image.height, 1, line.image.width);
        api.SetSourceResolution(300);
        std::unique_ptr<char[]> raw(api.GetUTF8Text());
        std::string read = CleanLine(raw ? raw.get() : "", language);
        if (line.noteFirst || line.noteLast)
          read = PlaceNotes(read, line.noteFirst, line.noteLast);
        if (read.empty()) continue;
        if (!first) text += '\n';
        first = false;
        text += line.italic ? "<i>" + read + "</i>" : read;
      }
      texts[i].text = first ? std::string() : text;
      texts[i].done = true;
      report();
    }
  };
  {
    std::vector<std::jthread> pool;
    for (int k = 0; k < workers; ++k) pool.emplace_back(work);
  }
  if (failed) {
    result.code = OcrResult::Code::Failed;
    result.detail = language;
    return result;
  }
  if (options.stop.stop_requested() &&
      std::any_of(texts.begin(), texts.end(), [](const ImageText& t) { return !t.done; })) {
    result.code = OcrResult::Code::Stopped;
    return result;
  }
  for (std::size_t i = 0; i < images.size(); ++i) {
    if (texts[i].text.empty()) continue;
    Cue cue;
    cue.startMs = images[i].startPts / 90;
    cue.endMs = images[i].endPts >= 0 ? images[i].endPts / 90 : cue.startMs + 5000;
    if (!result.cues.empty() && result.cues.back().endMs == cue.startMs &&
        result.cues.back().text == texts[i].text) {
      result.cues.back().endMs = cue.endMs;
      continue;
    }
    cue.text = texts[i].text;
    result.cues.push_back(std::move(cue));
  }
  if (images.empty() && options.progress) options.progress(100);
  result.code = OcrResult::Code::Converted;
  return result;
}

}  // namespace vessora::subtitles
