// Parsing cost of mkvinfo reports, from a small file to a 1M-line report.
// Run in Release; the complexity fits should come out as N (linear).
//
//  - BM_NormalizeAndParse, BM_Parse: reports of 1k to 1M lines in the shape
//    mkvinfo 74 prints (tracks, attachments, chapters), per line count.
//  - BM_ParseFlat, BM_ParseDeep: a flat chapter list against a report of
//    the same byte size whose one chapter string forges ever-deeper lines,
//    as a hostile file can; per report size in KiB. BM_ParseDeepTail: the
//    string then goes on with lines that belong to no level (see
//    DeepReport). BM_FreeFlat and BM_FreeDeep time freeing the flat and
//    deep trees, BM_Free the 1M-line report's.
//  - BM_TreeMemory: the heap a parsed tree holds per report byte, for a
//    report of 100,000 chapters (one iteration; the figures are counters).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "vessora/model/report_names.h"
#include "vessora/model/segment.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using vessora::NormalizeReportNames;
using vessora::TMkvInfo;

struct Report {
  std::string text;
  std::int64_t lines = 0;
};

// A line at `depth` as mkvinfo writes it: "+ " at the top, then "|+ ",
// "| + ", "|  + " and so on, one blank more per level.
void AddLine(Report& report, int depth, const std::string& text) {
  if (depth > 0) {
    report.text += '|';
    report.text.append(static_cast<std::size_t>(depth - 1), ' ');
  }
  report.text += "+ ";
  report.text += text;
  report.text += '\n';
  ++report.lines;
}

void AddHead(Report& r) {
  AddLine(r, 0, "EBML head");
  AddLine(r, 1, "EBML version: 1");
  AddLine(r, 1, "EBML read version: 1");
  AddLine(r, 1, "Maximum EBML ID length: 4");
  AddLine(r, 1, "Maximum EBML size length: 8");
  AddLine(r, 1, "Document type: matroska");
  AddLine(r, 1, "Document type version: 4");
  AddLine(r, 1, "Document type read version: 2");
  AddLine(r, 0, "Segment: size 9876543210");
  AddLine(r, 1, "Seek head (subentries will be skipped)");
  AddLine(r, 1, "EBML void: size 4016");
  AddLine(r, 1, "Segment information");
  AddLine(r, 2, "Timestamp scale: 1000000");
  AddLine(r, 2, "Multiplexing application: libebml v1.4.4 + libmatroska v1.7.1");
  AddLine(r, 2, "Writing application: mkvmerge v74.0.0 ('You Oughta Know') 64-bit");
  AddLine(r, 2, "Duration: 01:23:45.678000000");
  AddLine(r, 2, "Segment UID: 0x73 0xbb 0x97 0x06 0x75 0x48 0xb1 0x56 0xa6 0xa0 0xb0 0x72 0xdc 0x6c 0x9b 0x5d");
}

void AddTrack(Report& r, int n) {
  static const char* const kLanguages[] = {"eng", "ger", "jpn", "chi", "und"};
  const std::string num = std::to_string(n);
  AddLine(r, 2, "Track");
  AddLine(r, 3, "Track number: " + num + " (track ID for mkvmerge & mkvextract: " +
                    std::to_string(n - 1) + ")");
  AddLine(r, 3, "Track UID: " + std::to_string(9182736455ull * static_cast<unsigned>(n)));
  AddLine(r, 3, "\"Lacing\" flag: 0");
  AddLine(r, 3, std::string("Language: ") + kLanguages[n % 5]);
  switch (n % 3) {
    case 0:
      AddLine(r, 3, "Track type: video");
      AddLine(r, 3, "Codec ID: V_MPEG4/ISO/AVC");
      AddLine(r, 3, "Codec's private data: size 45 (H.264 profile: High @L4.1)");
      AddLine(r, 3, "Default duration: 00:00:00.041708333 (23.976 frames/fields per second for a video track)");
      AddLine(r, 3, "Video track");
      AddLine(r, 4, "Pixel width: 1920");
      AddLine(r, 4, "Pixel height: 1080");
      AddLine(r, 4, "Display width: 1920");
      AddLine(r, 4, "Display height: 1080");
      break;
    case 1:
      AddLine(r, 3, "Track type: audio");
      AddLine(r, 3, "Codec ID: A_AAC");
      AddLine(r, 3, "Name: Kommentar: Teil " + num);
      AddLine(r, 3, "Default duration: 00:00:00.021333333 (46.875 frames/fields per second for a video track)");
      AddLine(r, 3, "Audio track");
      AddLine(r, 4, "Sampling frequency: 48000");
      AddLine(r, 4, "Channels: 6");
      AddLine(r, 4, "Bit depth: 24");
      break;
    default:
      AddLine(r, 3, "Track type: subtitles");
      AddLine(r, 3, "Codec ID: S_TEXT/UTF8");
      AddLine(r, 3, "Name: Forced " + num);
      AddLine(r, 3, "\"Forced display\" flag: 1");
      break;
  }
}

void AddAttachment(Report& r, int n) {
  const std::string num = std::to_string(n);
  AddLine(r, 2, "Attached");
  AddLine(r, 3, "File name: font+" + num + ".ttf");
  AddLine(r, 3, "MIME type: application/x-truetype-font");
  AddLine(r, 3, "File data: size " + std::to_string(40000 + n));
  AddLine(r, 3, "File UID: " + std::to_string(2374563786345ull + static_cast<unsigned>(n)));
  if (n % 4 == 0) AddLine(r, 3, "File description: Font " + num);
}

void AddEdition(Report& r, int n) {
  AddLine(r, 2, "Edition entry");
  AddLine(r, 3, "Edition UID: " + std::to_string(18345595377425340690ull - static_cast<unsigned>(n)));
}

void AddChapterStart(Report& r, int n) {
  char start[32];
  std::snprintf(start, sizeof start, "%02d:%02d:%02d.%03d000000", n / 3600000 % 100,
                n / 60000 % 60, n / 1000 % 60, n % 1000);
  AddLine(r, 3, "Chapter atom");
  AddLine(r, 4, std::string("Chapter time start: ") + start);
  AddLine(r, 4, "Chapter UID: " + std::to_string(15300657711120469861ull - 7919ull * static_cast<unsigned>(n)));
  AddLine(r, 4, "Chapter display");
}

void AddChapterEnd(Report& r) {
  AddLine(r, 5, "Chapter language: eng");
  AddLine(r, 5, "Chapter language (IETF BCP 47): en");
}

void AddChapter(Report& r, int n) {
  AddChapterStart(r, n);
  AddLine(r, 5, "Chapter string: Chapter " + std::to_string(n + 1));
  AddChapterEnd(r);
}

// A report in the current mkvinfo shape with about `lines` lines: a fifth
// tracks, a fifth attachments, the rest chapters in editions of 100.
Report Generate(std::int64_t lines) {
  Report r;
  r.text.reserve(static_cast<std::size_t>(lines) * 40);
  AddHead(r);
  const std::int64_t budget = lines - r.lines;
  AddLine(r, 1, "Tracks");
  for (int n = 1; r.lines < budget / 5; ++n) AddTrack(r, n);
  AddLine(r, 1, "EBML void: size 1194");
  AddLine(r, 1, "Attachments");
  for (int n = 1; r.lines < 2 * budget / 5; ++n) AddAttachment(r, n);
  AddLine(r, 1, "Chapters");
  for (int n = 0; r.lines < lines - 1; ++n) {
    if (n % 100 == 0) AddEdition(r, n);
    AddChapter(r, n);
  }
  AddLine(r, 1, "Cluster");
  return r;
}

// A file with a video and an audio track and one edition of chapters, as
// mkvmerge makes it: `chapters` of them, or as many as reach `minBytes`.
Report ChapterReport(int chapters, std::size_t minBytes) {
  Report r;
  AddHead(r);
  AddLine(r, 1, "Tracks");
  AddTrack(r, 3);
  AddTrack(r, 4);
  AddLine(r, 1, "Chapters");
  AddEdition(r, 0);
  for (int n = 0; n < chapters || r.text.size() < minBytes; ++n) AddChapter(r, n);
  AddLine(r, 1, "Cluster");
  return r;
}

// The same file with one chapter whose string holds line breaks and
// markers: mkvinfo prints it as it is, so every forged line reads as a
// child of the one before, "|" then k blanks then "+ forged k" for k = 6 on.
// With `tail`, the string goes on with lines one column left of the first
// forged one ("|" then 5 blanks), between the chapter string's depth and
// its children's: they belong to no node, but a parser that re-scans its
// lines at every level meets each of them once per level. The report holds
// `minBytes`, the tail (if any) half of it.
Report DeepReport(std::size_t minBytes, bool tail) {
  Report r;
  AddHead(r);
  AddLine(r, 1, "Tracks");
  AddTrack(r, 3);
  AddTrack(r, 4);
  AddLine(r, 1, "Chapters");
  AddEdition(r, 0);
  AddChapterStart(r, 0);
  AddLine(r, 5, "Chapter string: x");
  // Room for the closing lines, so that the sizes of the flat and the deep
  // reports come out alike.
  const std::size_t closing = 80;
  const std::size_t chainEnd = tail ? minBytes / 2 : minBytes;
  for (int k = 6; r.text.size() + closing < chainEnd; ++k) {
    AddLine(r, k + 1, "forged " + std::to_string(k));
  }
  for (int n = 0; r.text.size() + closing < minBytes; ++n) {
    AddLine(r, 6, "tail " + std::to_string(n % 1000));
  }
  AddChapterEnd(r);
  AddLine(r, 1, "Cluster");
  return r;
}

template <typename Make>
const Report& Cached(std::map<std::int64_t, Report>& cache, std::int64_t key, Make make) {
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, make()).first;
  return it->second;
}

const Report& CurrentReport(std::int64_t lines) {
  static std::map<std::int64_t, Report> cache;
  return Cached(cache, lines, [lines] { return Generate(lines); });
}

const Report& NormalizedReport(std::int64_t lines) {
  static std::map<std::int64_t, Report> cache;
  return Cached(cache, lines, [lines] {
    const Report& current = CurrentReport(lines);
    return Report{NormalizeReportNames(current.text), current.lines};
  });
}

const Report& FlatReport(std::int64_t kib) {
  static std::map<std::int64_t, Report> cache;
  return Cached(cache, kib, [kib] {
    Report r = ChapterReport(0, static_cast<std::size_t>(kib) * 1024);
    r.text = NormalizeReportNames(r.text);
    return r;
  });
}

const Report& ForgedReport(std::int64_t kib, bool tail) {
  static std::map<std::int64_t, Report> cache[2];
  return Cached(cache[tail], kib, [kib, tail] {
    Report r = DeepReport(static_cast<std::size_t>(kib) * 1024, tail);
    r.text = NormalizeReportNames(r.text);
    return r;
  });
}

void Finish(benchmark::State& state, const Report& report, bool perByte = false) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(report.text.size()));
  state.SetComplexityN(perByte ? static_cast<std::int64_t>(report.text.size()) : report.lines);
  state.counters["lines"] = static_cast<double>(report.lines);
  state.counters["MB"] = static_cast<double>(report.text.size()) / 1e6;
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// Each iteration parses into a tree freed beforehand and hands the freed
// memory back to the system, as when a file is opened in a running program.
// Without that, small reports would run on memory reused from the previous
// iteration while the largest, measured in a single iteration, would pay for
// every fresh page; the sizes would not compare.
void ReleaseTree(benchmark::State& state, TMkvInfo& info) {
  state.PauseTiming();
  info.Clear();
  ReturnFreedMemory();
  state.ResumeTiming();
}

void ParseEach(benchmark::State& state, const Report& report) {
  TMkvInfo info;
  for (auto _ : state) {
    ReleaseTree(state, info);
    benchmark::DoNotOptimize(info.ParseFromText(report.text));
    benchmark::DoNotOptimize(info.Count());
  }
}

// Times only the freeing of a parsed tree.
void FreeEach(benchmark::State& state, const Report& report) {
  TMkvInfo info;
  for (auto _ : state) {
    state.PauseTiming();
    ReturnFreedMemory();
    info.ParseFromText(report.text);
    state.ResumeTiming();
    info.Clear();
    benchmark::DoNotOptimize(info.Count());
  }
}

// What loading a file costs once mkvinfo has printed: rename, then parse.
void BM_NormalizeAndParse(benchmark::State& state) {
  const Report& report = CurrentReport(state.range(0));
  TMkvInfo info;
  for (auto _ : state) {
    ReleaseTree(state, info);
    benchmark::DoNotOptimize(info.ParseFromText(NormalizeReportNames(report.text)));
    benchmark::DoNotOptimize(info.Count());
  }
  Finish(state, report);
}

void BM_Parse(benchmark::State& state) {
  const Report& report = NormalizedReport(state.range(0));
  ParseEach(state, report);
  Finish(state, report);
}

void BM_Free(benchmark::State& state) {
  const Report& report = NormalizedReport(state.range(0));
  FreeEach(state, report);
  Finish(state, report);
}

void BM_ParseFlat(benchmark::State& state) {
  const Report& report = FlatReport(state.range(0));
  ParseEach(state, report);
  Finish(state, report, true);
}

void BM_ParseDeep(benchmark::State& state) {
  const Report& report = ForgedReport(state.range(0), false);
  ParseEach(state, report);
  Finish(state, report, true);
}

void BM_ParseDeepTail(benchmark::State& state) {
  const Report& report = ForgedReport(state.range(0), true);
  ParseEach(state, report);
  Finish(state, report, true);
}

void BM_FreeFlat(benchmark::State& state) {
  const Report& report = FlatReport(state.range(0));
  FreeEach(state, report);
  Finish(state, report, true);
}

void BM_FreeDeep(benchmark::State& state) {
  const Report& report = ForgedReport(state.range(0), false);
  FreeEach(state, report);
  Finish(state, report, true);
}

// Bytes held by the heap (main arena and large mappings).
double HeapInUse() {
#if defined(__GLIBC__)
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
#else
  return 0;
#endif
}

// Resident set figures of this process in bytes ("VmRSS", "VmHWM").
double StatusBytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word.rfind(key, 0) == 0) {
      double kib = 0;
      status >> kib;
      return kib * 1024;
    }
  }
  return 0;
}

// The tree of a report of 100,000 chapters (about 23 MB): the heap it holds
// once built, and the peak of the resident set while building it, both per
// report byte. The peak counts the building's scratch memory too.
void BM_TreeMemory(benchmark::State& state) {
  static std::map<std::int64_t, Report> cache;
  const Report& report = Cached(cache, 100'000, [] {
    Report r = ChapterReport(100'000, 0);
    r.text = NormalizeReportNames(r.text);
    return r;
  });
  const double bytes = static_cast<double>(report.text.size());
  double tree = 0;
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ReturnFreedMemory();
    const double heapBefore = HeapInUse();
    const double rssBefore = StatusBytes("VmRSS:");
    // Restarts VmHWM from the current resident set (Linux 4.0 and later).
    std::ofstream("/proc/self/clear_refs") << "5";
    state.ResumeTiming();
    auto info = std::make_unique<TMkvInfo>();
    info->ParseFromText(report.text);
    state.PauseTiming();
    tree = HeapInUse() - heapBefore;
    peak = StatusBytes("VmHWM:") - rssBefore;
    info.reset();
    state.ResumeTiming();
  }
  Finish(state, report);
  state.counters["tree_MiB"] = tree / 1048576;
  state.counters["tree_per_byte"] = tree / bytes;
  state.counters["peak_rss_MiB"] = peak / 1048576;
  state.counters["peak_per_byte"] = peak / bytes;
}

BENCHMARK(BM_TreeMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalizeAndParse)
    ->RangeMultiplier(10)
    ->Range(1'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_Parse)
    ->RangeMultiplier(10)
    ->Range(1'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
// Freeing takes far less time than the untimed parse before it: a fixed
// count of runs keeps the whole benchmark short.
BENCHMARK(BM_Free)->Arg(1'000'000)->Iterations(10)->Unit(benchmark::kMillisecond);

// Report sizes in KiB, up to 21.6 MB.
#define VESSORA_SIZES Arg(256)->Arg(1'024)->Arg(4'096)->Arg(21'094)
BENCHMARK(BM_ParseFlat)->VESSORA_SIZES->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ParseDeep)->VESSORA_SIZES->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ParseDeepTail)->VESSORA_SIZES->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_FreeFlat)->VESSORA_SIZES->Iterations(10)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_FreeDeep)->VESSORA_SIZES->Iterations(10)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
#undef VESSORA_SIZES

}  // namespace

BENCHMARK_MAIN();
