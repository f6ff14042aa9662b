// The record of outputs on a large library: 1,000 sources, each run ten
// times with 5 outputs, so 10,000 runs and 50,000 output records in one
// record file (made once, in a temporary folder, before the benchmarks).
//
//  - BM_PlanLibrary: what a rerun of the whole library asks: OutputsOf for
//    each source and JudgeOutput for each of its outputs (5,000 in all).
//    Meant to stay well under 2 s.
//  - BM_RunsAll: Runs with a limit of 10,000, with their commands and
//    outputs (what `vessora-cli history --limit 10000` reads). Meant to
//    stay under 200 ms.
//  - BM_RecordRun: one run written as a program writes it into a copy of
//    that record: BeginRun, 5 AddOutput (each its own commit), FinishRun.
//  - BM_OpenRecord: opening the record (what each program start costs).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "vessora/model/record.h"

namespace {

using namespace vessora;
namespace fs = std::filesystem;

constexpr int kSources = 1000;
constexpr int kRunsPerSource = 10;
constexpr int kOutputsPerRun = 5;

std::string SourcePath(int source) {
  return "/srv/library/Season " + std::to_string(source / 20) + "/Episode " +
         std::to_string(source) + ".mkv";
}

std::string OutputPath(int source, int output) {
  return "/srv/out/Season " + std::to_string(source / 20) + "/Episode " + std::to_string(source) +
         ".track" + std::to_string(output) + ".srt";
}

RecordStamp Stamp(int source, int output, int round) {
  return RecordStamp{2049, static_cast<std::uint64_t>(source * 100 + output),
                     static_cast<std::uint64_t>(1000 + round),
                     1'700'000'000'000'000'000LL + round};
}

RecordedRun MakeRun(int source) {
  RecordedRun run;
  run.startedMs = 1'700'000'000'000;
  run.program = "vessora-cli";
  run.source = SourcePath(source);
  run.sourceStamp = RecordStamp{2049, static_cast<std::uint64_t>(source), 1u << 30, 1};
  run.commands = {"mkvextract '" + run.source + "' tracks 0:'/srv/out/a' 1:'/srv/out/b'"};
  return run;
}

// The record file, made once for every benchmark of this program.
const std::string& LibraryRecord() {
  static const std::string path = [] {
    const fs::path folder =
        fs::temp_directory_path() / ("vessora_record_bench_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string file = (folder / "record.sqlite").string();
    TRecord record(file);
    for (int round = 0; round < kRunsPerSource; ++round) {
      for (int source = 0; source < kSources; ++source) {
        const std::int64_t id = record.BeginRun(MakeRun(source));
        std::vector<RecordedOutput> outputs;
        for (int output = 0; output < kOutputsPerRun; ++output) {
          RecordedOutput o;
          o.source = SourcePath(source);
          o.item = "tracks=" + std::to_string(output);
          o.wanted = o.path = OutputPath(source, output);
          o.stamp = Stamp(source, output, round);
          o.complete = true;
          outputs.push_back(std::move(o));
        }
        record.AddOutputs(id, outputs);
        record.FinishRun(id, RecordedOutcome::Succeeded, {}, true);
      }
    }
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(fs::path(LibraryRecord()).parent_path(), ec);
    });
    return file;
  }();
  return path;
}

void BM_PlanLibrary(benchmark::State& state) {
  TRecord record(LibraryRecord());
  std::int64_t complete = 0;
  for (auto _ : state) {
    complete = 0;
    for (int source = 0; source < kSources; ++source) {
      const std::string path = SourcePath(source);
      for (const RecordedOutput& output : record.OutputsOf(path))
        complete += JudgeOutput(record, output.path, path, output.stamp) == Standing::OursComplete;
    }
  }
  if (complete != kSources * kOutputsPerRun) state.SkipWithError("the plan judged wrongly");
  state.counters["judged"] = static_cast<double>(complete);
}
BENCHMARK(BM_PlanLibrary)->Unit(benchmark::kMillisecond);

void BM_RunsAll(benchmark::State& state) {
  TRecord record(LibraryRecord());
  std::size_t outputs = 0;
  for (auto _ : state) {
    const std::vector<RecordedRun> runs = record.Runs({false, 10'000, 0});
    outputs = 0;
    for (const RecordedRun& run : runs) outputs += run.outputs.size();
    benchmark::DoNotOptimize(runs.data());
  }
  if (outputs != 10'000u * kOutputsPerRun) state.SkipWithError("runs missing");
}
BENCHMARK(BM_RunsAll)->Unit(benchmark::kMillisecond);

void BM_RecordRun(benchmark::State& state) {
  // A copy of the library's record, so that the runs written here change
  // nothing the other benchmarks read.
  const fs::path copy = fs::path(LibraryRecord()).parent_path() / "write.sqlite";
  fs::copy_file(LibraryRecord(), copy, fs::copy_options::overwrite_existing);
  TRecord record(copy.string());
  int source = 0;
  for (auto _ : state) {
    const std::int64_t id = record.BeginRun(MakeRun(source));
    for (int output = 0; output < kOutputsPerRun; ++output) {
      RecordedOutput o;
      o.source = SourcePath(source);
      o.item = "tracks=" + std::to_string(output);
      o.wanted = o.path = OutputPath(source, output);
      o.stamp = Stamp(source, output, 99);
      record.AddOutput(id, o);
    }
    record.FinishRun(id, RecordedOutcome::Succeeded, {}, true);
    source = (source + 1) % kSources;
  }
  if (record.GetState() != TRecord::State::Ready) state.SkipWithError(record.Problem().c_str());
}
BENCHMARK(BM_RecordRun)->Unit(benchmark::kMicrosecond);

void BM_OpenRecord(benchmark::State& state) {
  const std::string& file = LibraryRecord();
  for (auto _ : state) {
    TRecord record(file);
    benchmark::DoNotOptimize(record.GetState());
  }
}
BENCHMARK(BM_OpenRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
