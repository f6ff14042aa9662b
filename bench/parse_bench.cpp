// Parsing cost of mkvinfo reports, from a small file to a 1M-line report.
// Run in Release; the complexity fit should come out as N (linear).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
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

void AddTrack(Report& r, int n) {
  static const char* const kLanguages[] = {"eng", "ger", "jpn", "chi", "und"};
  const std::string num = std::to_string(n);
  AddLine(r, 1, "Track");
  AddLine(r, 2, "Track number: " + num + " (track ID for mkvmerge & mkvextract: " +
                    std::to_string(n - 1) + ")");
  AddLine(r, 2, "Track UID: " + std::to_string(9182736455ull * static_cast<unsigned>(n)));
  AddLine(r, 2, "\"Lacing\" flag: 0");
  AddLine(r, 2, std::string("Language: ") + kLanguages[n % 5]);
  switch (n % 3) {
    case 0:
      AddLine(r, 2, "Track type: video");
      AddLine(r, 2, "Codec ID: V_MPEG4/ISO/AVC");
      AddLine(r, 2, "Codec's private data: size 45 (H.264 profile: High @L4.1)");
      AddLine(r, 2, "Default duration: 41.708ms (23.976 frames/fields per second for a video track)");
      AddLine(r, 2, "Video track");
      AddLine(r, 3, "Pixel width: 1920");
      AddLine(r, 3, "Pixel height: 1080");
      AddLine(r, 3, "Display width: 1920");
      AddLine(r, 3, "Display height: 1080");
      break;
    case 1:
      AddLine(r, 2, "Track type: audio");
      AddLine(r, 2, "Codec ID: A_AAC");
      AddLine(r, 2, "Name: Kommentar: Teil " + num);
      AddLine(r, 2, "Default duration: 21.333ms (46.875 frames/fields per second for a video track)");
      AddLine(r, 2, "Audio track");
      AddLine(r, 3, "Sampling frequency: 48000");
      AddLine(r, 3, "Channels: 6");
      AddLine(r, 3, "Bit depth: 24");
      break;
    default:
      AddLine(r, 2, "Track type: subtitles");
      AddLine(r, 2, "Codec ID: S_TEXT/UTF8");
      AddLine(r, 2, "Name: Forced " + num);
      AddLine(r, 2, "\"Forced display\" flag: 1");
      break;
  }
}

void AddAttachment(Report& r, int n) {
  const std::string num = std::to_string(n);
  AddLine(r, 1, "Attached");
  AddLine(r, 2, "File name: font+" + num + ".ttf");
  AddLine(r, 2, "MIME type: application/x-truetype-font");
  AddLine(r, 2, "File data: size " + std::to_string(40000 + n));
  AddLine(r, 2, "File UID: " + std::to_string(2374563786345ull + static_cast<unsigned>(n)));
  if (n % 4 == 0) AddLine(r, 2, "File description: Font " + num);
}

void AddChapter(Report& r, int n) {
  const std::string num = std::to_string(n);
  AddLine(r, 2, "Chapter atom");
  AddLine(r, 3, "Chapter UID: " + std::to_string(14061028352ull + static_cast<unsigned>(n)));
  AddLine(r, 3, "Chapter time start: 00:" + std::to_string(10 + n % 50) + ":00.000000000");
  AddLine(r, 3, "Chapter flag hidden: 0");
  AddLine(r, 3, "Chapter display");
  AddLine(r, 4, "Chapter string: Chapter " + num);
  AddLine(r, 4, "Chapter language: eng");
}

// A report in the current mkvinfo shape with about `lines` lines: a fifth
// tracks, a fifth attachments, the rest chapters in editions of 100.
Report Generate(std::int64_t lines) {
  Report r;
  r.text.reserve(static_cast<std::size_t>(lines) * 40);
  AddLine(r, 0, "EBML head");
  AddLine(r, 1, "EBML version: 1");
  AddLine(r, 1, "Document type: matroska");
  AddLine(r, 0, "Segment: size 9876543210");
  AddLine(r, 1, "Seek head (subentries will be skipped)");
  AddLine(r, 1, "Segment information");
  AddLine(r, 2, "Timestamp scale: 1000000");
  AddLine(r, 2, "Duration: 01:23:45.678000000");

  const std::int64_t budget = lines - r.lines;
  AddLine(r, 1, "Tracks");
  for (int n = 1; r.lines < budget / 5; ++n) AddTrack(r, n);
  AddLine(r, 1, "EBML void: size 1194");
  AddLine(r, 1, "Attachments");
  for (int n = 1; r.lines < 2 * budget / 5; ++n) AddAttachment(r, n);
  AddLine(r, 1, "Chapters");
  for (int n = 0; r.lines < lines - 1; ++n) {
    if (n % 100 == 0) {
      AddLine(r, 1, "Edition entry");
      AddLine(r, 2, "Edition UID: " + std::to_string(1000 + n));
    }
    AddChapter(r, n);
  }
  AddLine(r, 0, "Cluster");
  return r;
}

const Report& CurrentReport(std::int64_t lines) {
  static std::map<std::int64_t, Report> cache;
  auto it = cache.find(lines);
  if (it == cache.end()) it = cache.emplace(lines, Generate(lines)).first;
  return it->second;
}

const Report& NormalizedReport(std::int64_t lines) {
  static std::map<std::int64_t, Report> cache;
  auto it = cache.find(lines);
  if (it == cache.end()) {
    const Report& current = CurrentReport(lines);
    it = cache.emplace(lines, Report{NormalizeReportNames(current.text), current.lines}).first;
  }
  return it->second;
}

void Finish(benchmark::State& state, const Report& report) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(report.text.size()));
  state.SetComplexityN(report.lines);
  state.counters["lines"] = static_cast<double>(report.lines);
}

// Each iteration parses into a tree freed beforehand and hands the freed
// memory back to the system, as when a file is opened in a running program.
// Without that, small reports would run on memory reused from the previous
// iteration while the largest, measured in a single iteration, would pay for
// every fresh page; the sizes would not compare.
void ReleaseTree(benchmark::State& state, TMkvInfo& info) {
  state.PauseTiming();
  info.Clear();
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  state.ResumeTiming();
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
  TMkvInfo info;
  for (auto _ : state) {
    ReleaseTree(state, info);
    benchmark::DoNotOptimize(info.ParseFromText(report.text));
    benchmark::DoNotOptimize(info.Count());
  }
  Finish(state, report);
}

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

}  // namespace

BENCHMARK_MAIN();
