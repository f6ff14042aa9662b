// OCR of image subtitles on the test set, side by side with the plain route
// (the tesseract command run once per cue image as the stream gives it, no
// preparation): cue recall, timing error, character error rate, italics,
// top captions, and cues per second of processor time (one worker, so per
// core), per case.
//
//   vessora_bench_ocr [COUNT] [OUT_DIR]
//
// makes a set of COUNT cues per case (default 40) in OUT_DIR (default a
// folder in /tmp) with make_subtitle_set, mkvmerge and mkvextract.

#include <leptonica/allheaders.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "scorer.h"
#include "subtitle_set.h"
#include "vessora/model/image_subtitles.h"

namespace ts = vessora::subtitles::testset;
using namespace vessora::subtitles;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double SelfCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The plain route runs the command with one OpenMP thread, its fastest use
// of a core on a machine where the cores are busy anyway.

// The image as a subtitle tool hands it to the tesseract command: its
// bitmaps on a clear canvas of their common box, as a PNG with alpha.
bool WritePng(const SubtitleImage& image, const std::string& path) {
  int x0 = image.frameWidth, y0 = image.frameHeight, x1 = 0, y1 = 0;
  for (const SubtitleBitmap& b : image.bitmaps) {
    x0 = std::min(x0, b.x);
    y0 = std::min(y0, b.y);
    x1 = std::max(x1, b.x + b.width);
    y1 = std::max(y1, b.y + b.height);
  }
  if (x1 <= x0 || y1 <= y0) return false;
  PIX* pix = pixCreate(x1 - x0, y1 - y0, 32);
  pixSetSpp(pix, 4);
  for (const SubtitleBitmap& b : image.bitmaps)
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) {
        const std::uint32_t p = b.argb[static_cast<std::size_t>(y) * b.width + x];
        pixSetPixel(pix, b.x - x0 + x, b.y - y0 + y,
                    (p >> 16 & 0xFF) << 24 | (p >> 8 & 0xFF) << 16 | (p & 0xFF) << 8 | p >> 24);
      }
  const bool ok = pixWrite(path.c_str(), pix, IFF_PNG) == 0;
  pixDestroy(&pix);
  return ok;
}

std::vector<Cue> PlainRoute(const std::vector<SubtitleImage>& images, const std::string& language,
                            const std::string& dir) {
  std::vector<Cue> cues;
  const std::string png = dir + "/plain.png", txt = dir + "/plain";
  for (const SubtitleImage& image : images) {
    if (!WritePng(image, png)) continue;
    const std::string command =
        "OMP_THREAD_LIMIT=1 tesseract '" + png + "' '" + txt + "' -l " + language + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) continue;
    std::string text = ReadFile(txt + ".txt");
    // The command's text: its lines, blank ones and the page break dropped.
    std::string lines, line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
      while (!line.empty() && (line.back() == '\f' || line.back() == ' ')) line.pop_back();
      while (!line.empty() && line.front() == '\f') line.erase(line.begin());
      if (line.empty()) continue;
      if (!lines.empty()) lines += '\n';
      lines += line;
    }
    cues.push_back(Cue{image.startPts / 90, image.endPts >= 0 ? image.endPts / 90 : image.startPts / 90 + 5000,
                       lines});
  }
  return cues;
}

void Print(const char* route, const ts::Score& s, int cues, double cpuSeconds) {
  std::printf("  %-6s recall %3d/%-3d  timing max %lld ms  CER %6.2f %%  italic P %.2f R %.2f F1 %.2f  "
              "top %d/%d (+%d false)  %6.2f cues/s/core\n",
              route, s.foundCues, s.truthCues, s.maxTimingErrorMs, 100 * s.Cer(), s.ItalicPrecision(),
              s.ItalicRecall(), s.ItalicF1(), s.topFound, s.topTruth, s.topFalse,
              cpuSeconds > 0 ? cues / cpuSeconds : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 40;
  const std::string dir = argc > 2 ? argv[2] : "/tmp/vessora-ocr-bench";
  const bool showMistakes = std::getenv("VESSORA_BENCH_MISTAKES") != nullptr;
  std::filesystem::create_directories(dir);
  for (const ts::Case& c : ts::Cases()) {
    const std::string make = std::string("'") + VESSORA_MAKE_SUBTITLE_SET + "' '" + VESSORA_SENTENCES_DIR +
                             "' '" + dir + "' " + c.name + " " + std::to_string(count);
    if (std::system(make.c_str()) != 0) {
      std::fprintf(stderr, "could not make %s\n", c.name.c_str());
      return 1;
    }
    const std::string stem = dir + "/" + c.name;
    const std::vector<ts::TruthCue> truth = ts::ReadTruth(stem + ".tsv");
    const auto images = c.vobsub ? DecodeVobSub(ReadFile(stem + ".idx"), ReadFile(stem + ".sub"))
                                 : DecodePgs(ReadFile(stem + ".sup"));
    if (!images) return 1;

    OcrOptions options;
    options.language = c.language;
    options.workers = 1;
    const double before = SelfCpuSeconds();
    const OcrResult ours = RecogniseImages(*images, options);
    const double oursCpu = SelfCpuSeconds() - before;
    if (ours.code != OcrResult::Code::Converted) {
      std::fprintf(stderr, "%s: no result (code %d, %s)\n", c.name.c_str(), static_cast<int>(ours.code),
                   ours.detail.c_str());
      continue;
    }
    const double childBefore = ChildrenCpuSeconds();
    const std::vector<Cue> plain = PlainRoute(*images, TesseractLanguage(c.language), dir);
    const double plainCpu = ChildrenCpuSeconds() - childBefore;

    const ts::Score ourScore = ts::ScoreCues(truth, ours.cues), plainScore = ts::ScoreCues(truth, plain);
    std::printf("%s (%zu cues)\n", c.name.c_str(), truth.size());
    Print("ours", ourScore, static_cast<int>(images->size()), oursCpu);
    Print("plain", plainScore, static_cast<int>(images->size()), plainCpu);
    if (showMistakes) {
      for (const std::string& m : ourScore.mistakes) std::printf("    ours:  %s\n", m.c_str());
      for (const std::string& m : plainScore.mistakes) std::printf("    plain: %s\n", m.c_str());
    }
    std::fflush(stdout);
  }
  return 0;
}
