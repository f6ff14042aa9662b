// A single-file run from its plan to its end, with the real tools on the
// generated media: consent, staging, polling, abort and a failing tool.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "integration_util.h"
#include "vessora/model/extract_run.h"
#include "vessora/model/item_list.h"
#include "vessora/platform/system.h"

namespace vessora {
namespace {

using namespace vessora::testing;

// Polls `run` the way the window's timer does until it has finished
// (bounded); false on time-out.
bool PollUntilFinished(TExtractRun& run, int seconds = 60) {
  return WaitUntil([&] { return run.Poll().state == ExtractRunState::Finished; }, seconds);
}

// Everything basic.mkv holds, as checking every line of the list gives it.
std::vector<ExtractCall> AllOf(TMkvExtractor& extractor) {
  return GroupCheckedKeys(ComposeTrackItems(extractor.Report()).Keys);
}

std::set<std::string> Paths(const std::vector<std::string>& paths) {
  return {paths.begin(), paths.end()};
}

std::set<std::string> PathsBelow(const fs::path& dir) {
  std::set<std::string> paths;
  for (const std::string& name : FilesBelow(dir)) paths.insert((dir / name).string());
  return paths;
}

TEST(ExtractRun, ARealRunWritesEveryOutputAndSaysSo) {
  TempDir out;
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(Media("basic.mkv")));
  TExtractRun run(extractor);
  ASSERT_EQ(run.Begin(AllOf(extractor), out.prefix()), ExtractRunState::Ready);
  EXPECT_EQ(run.Snapshot().commandLines.size(), 3u) << "tracks, attachments, chapters";
  ASSERT_EQ(run.Start(), ExtractRunState::Running);
  ASSERT_TRUE(PollUntilFinished(run));

  const ExtractRunSnapshot& ended = run.Snapshot();
  EXPECT_EQ(ended.end, ExtractRunEnd::Ran);
  EXPECT_EQ(ended.outcome.kind, RunOutcomeKind::Success) << ended.outcome.detail;
  EXPECT_EQ(ended.results.size(), 3u);
  EXPECT_TRUE(ended.removed.empty());
  EXPECT_TRUE(ended.command.empty());
  // What it says it wrote is what is there, and no temporary folder stays.
  ASSERT_FALSE(ended.written.empty());
  EXPECT_EQ(Paths(ended.written), PathsBelow(out.path()));
  EXPECT_EQ(extractor.Commands(), ended.commandLines);
  // A run runs once.
  EXPECT_EQ(run.Begin(AllOf(extractor), out.prefix()), ExtractRunState::Finished);
}

// The answers to outputs that exist, each from the same start: one track
// output there already, holding text the tool would never write.
TEST(ExtractRun, ExistingOutputsWaitForTheOwnersAnswer) {
  struct Case {
    const char* label;
    ConsentAnswer answer;
    bool everyOutputThere;      // all outputs exist, not only the first
    ExtractRunState afterAnswer;
    ExtractRunEnd end;
    bool keptOld;               // the existing file still holds its text
    bool wroteOthers;           // the outputs that were missing are written
  } cases[] = {
      {"refuse", ConsentAnswer::Refuse, false, ExtractRunState::Finished, ExtractRunEnd::Refused,
       true, false},
      // Without a record of earlier runs no file there is known to be done:
      // each is kept and its output written beside it.
      {"keep", ConsentAnswer::KeepExisting, false, ExtractRunState::Ready, ExtractRunEnd::Ran,
       true, true},
      {"keep, all there", ConsentAnswer::KeepExisting, true, ExtractRunState::Ready,
       ExtractRunEnd::Ran, true, true},
      {"replace", ConsentAnswer::Replace, false, ExtractRunState::Ready, ExtractRunEnd::Ran,
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir out;
    TMkvExtractor extractor;
    ASSERT_TRUE(extractor.LoadFromFile(Media("basic.mkv")));
    const std::vector<ExtractCall> calls = AllOf(extractor);
    const RunPlan plan = extractor.PlanRun(calls, out.prefix());
    const std::vector<std::string> outputs = plan.AllOutputs();
    ASSERT_GE(outputs.size(), 2u);
    const std::size_t there = c.everyOutputThere ? outputs.size() : 1;
    for (std::size_t i = 0; i < there; ++i) std::ofstream(outputs[i]) << "old";

    // Files at the attachments' stored names are never replaced, so they
    // are not asked about.
    std::vector<std::string> asked;
    for (const PlannedCommand& command : plan.Commands)
      for (std::size_t k = 0; k < command.Outputs.size(); ++k)
        if (std::find(outputs.begin(), outputs.begin() + there, command.Outputs[k]) !=
                outputs.begin() + there &&
            !command.Origins[k].namedFromFile)
          asked.push_back(command.Outputs[k]);
    TExtractRun run(extractor);
    ASSERT_EQ(run.Begin(calls, out.prefix()), ExtractRunState::NeedsConsent);
    EXPECT_EQ(run.Snapshot().existing, asked);
    EXPECT_FALSE(extractor.HasRunner()) << "nothing starts before the answer";
    ASSERT_EQ(run.Consent(c.answer), c.afterAnswer);
    if (c.afterAnswer == ExtractRunState::Ready) {
      ASSERT_EQ(run.Start(), ExtractRunState::Running);
      ASSERT_TRUE(PollUntilFinished(run));
    }
    const ExtractRunSnapshot& ended = run.Snapshot();
    EXPECT_EQ(ended.state, ExtractRunState::Finished);
    EXPECT_EQ(ended.end, c.end);
    EXPECT_EQ(ReadFile(outputs[0]) == "old", c.keptOld);
    EXPECT_EQ(fs::exists(outputs[1]), c.wroteOthers || c.everyOutputThere);
    if (c.end == ExtractRunEnd::Ran) {
      EXPECT_EQ(ended.outcome.kind, RunOutcomeKind::Success) << ended.outcome.detail;
      if (c.answer == ConsentAnswer::KeepExisting) {
        EXPECT_TRUE(ended.skipped.empty());
        EXPECT_EQ(ended.relocated.size(), there);
      }
    } else {
      EXPECT_FALSE(extractor.HasRunner()) << "nothing ran";
      EXPECT_EQ(FilesBelow(out.path()).size(), there) << "nothing was added";
    }
  }
}

// An abort, whether asked for while polling or by ending the run object
// mid-run (closing the window), leaves neither a file nor a process.
TEST(ExtractRun, AnAbortLeavesNothingBehind) {
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed mid-run" : "aborted");
    TempDir out;
    TMkvExtractor extractor;
    ASSERT_TRUE(extractor.LoadFromFile(Media("big.mkv")));
    {
      TExtractRun run(extractor);
      ASSERT_EQ(run.Begin({{"tracks", "1,"}, {"chapters", "0,"}}, out.prefix()),
                ExtractRunState::Ready);
      ASSERT_EQ(run.Start(), ExtractRunState::Running);
      ASSERT_TRUE(GrowingBelow(out.path(), "big_track1_und.wav"));
      run.Pause();  // an abort must end a stopped tool too
      EXPECT_TRUE(run.Poll().paused);
      if (!destroy) {
        run.Abort();
        ASSERT_TRUE(PollUntilFinished(run));
        EXPECT_EQ(run.Snapshot().outcome.kind, RunOutcomeKind::Aborted);
        EXPECT_FALSE(run.Snapshot().paused);
        EXPECT_TRUE(run.Snapshot().written.empty());
      }
    }
    extractor.WaitForRunEnd();
    EXPECT_TRUE(FilesBelow(out.path()).empty());
    EXPECT_TRUE(fs::is_empty(out.path())) << "no temporary folder stays";
    EXPECT_EQ(OurChildren(), std::set<long>{});
  }
}

TEST(ExtractRun, AFailingToolIsReportedWithItsErrorAndWritesNothing) {
  TempDir dir;
  // A stand-in mkvextract that writes a little into its output and fails.
  const fs::path tools = dir.path() / "tools";
  fs::create_directory(tools);
  for (const char* tool : {"mkvinfo", "mkvmerge"})
    fs::create_symlink(platform::FindToolFolder() + tool, tools / tool);
  std::ofstream(tools / "mkvextract")
      << "#!/bin/sh\n"
         "for a; do case \"$a\" in *:*) echo part > \"${a#*:}\";; esac; done\n"
         "echo 'Error: stand-in failure'; exit 2\n";
  fs::permissions(tools / "mkvextract", fs::perms::owner_all);
  fs::create_directory(dir.path() / "out");

  TMkvExtractor extractor(tools.string() + "/");
  ASSERT_TRUE(extractor.LoadFromFile(Media("basic.mkv")));
  TExtractRun run(extractor);
  ASSERT_EQ(run.Begin({{"tracks", "1,"}}, dir.prefix() + "out/"), ExtractRunState::Ready);
  ASSERT_EQ(run.Start(), ExtractRunState::Running);
  ASSERT_TRUE(PollUntilFinished(run));
  const ExtractRunSnapshot& ended = run.Snapshot();
  EXPECT_EQ(ended.end, ExtractRunEnd::Ran);
  EXPECT_EQ(ended.outcome.kind, RunOutcomeKind::Failed);
  EXPECT_EQ(ended.outcome.detail, "Error: stand-in failure");
  EXPECT_EQ(ended.outcome.command, 0);
  ASSERT_EQ(ended.results.size(), 1u);
  EXPECT_EQ(ended.results[0].commandLine, ended.commandLines[0]) << "names the final files";
  EXPECT_TRUE(ended.written.empty());
  EXPECT_TRUE(fs::is_empty(dir.path() / "out"));
}

TEST(ExtractRun, AFolderThatTakesNoTemporaryFolderStopsTheRunBeforeItStarts) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
  TempDir dir;
  TMkvExtractor extractor;
  ASSERT_TRUE(extractor.LoadFromFile(Media("basic.mkv")));
  const std::vector<ExtractCall> calls = {{"chapters", "0,"}};
  const std::string out = dir.prefix();
  // An output there already: the run may not go ahead unstaged.
  std::ofstream(extractor.PlanRun(calls, out).AllOutputs().front()) << "old";
  ::chmod(dir.path().c_str(), 0555);
  TExtractRun run(extractor);
  ASSERT_EQ(run.Begin(calls, out), ExtractRunState::NeedsConsent);
  ASSERT_EQ(run.Consent(ConsentAnswer::Replace), ExtractRunState::Ready);
  EXPECT_EQ(run.Start(), ExtractRunState::Finished);
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(run.Snapshot().end, ExtractRunEnd::StageFailed);
  EXPECT_EQ(run.Snapshot().outcome.kind, RunOutcomeKind::Failed);
  EXPECT_FALSE(run.Snapshot().outcome.detail.empty());
  EXPECT_FALSE(extractor.HasRunner());
}

}  // namespace
}  // namespace vessora
