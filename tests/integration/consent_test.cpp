// What a run may replace: only files the user agreed to, as they were when
// agreed; never a file whose name a source chose for itself; never a file
// that appeared while the run worked. And what the record of outputs makes
// of a rerun: the names the earlier run gave, done outputs kept, partial
// ones redone.

#include <sys/stat.h>

#include <fstream>

#include "integration_util.h"
#include "vessora/model/batch_run.h"
#include "vessora/model/record.h"

namespace vessora::testing {
namespace {

// vessora-cli with a record of its own and, when given, the tools of
// `toolFolder` first on PATH (a stand-in mkvextract), run in `cwd`.
Streams Cli(const fs::path& record, const std::vector<std::string>& args,
            const std::string& toolFolder = {}, const std::string& extraEnv = {}) {
  TempDir files;
  std::string line = "VESSORA_RECORD=" + platform::QuoteArgument(record.string()) + " ";
  if (!toolFolder.empty())
    line += "PATH=" + platform::QuoteArgument(toolFolder) + ":\"$PATH\" ";
  line += extraEnv + " " + platform::QuoteArgument(VESSORA_CLI);
  for (const std::string& a : args) line += " " + platform::QuoteArgument(a);
  const fs::path out = files.path() / "out", err = files.path() / "err";
  line += " >" + platform::QuoteArgument(out.string()) + " 2>" +
          platform::QuoteArgument(err.string());
  platform::CaptureResult run =
      platform::ExecuteAndCapture("/bin/sh -c " + platform::QuoteArgument(line));
  return {run.exit.exitStatus, ReadFile(out), ReadFile(err)};
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A tool folder whose mkvextract first writes `text` to the file the
// environment's VESSORA_TEST_INTRUDER names (another program writing into
// the output folder while the tool works), waits VESSORA_TEST_DELAY
// seconds, and then is the real mkvextract. mkvinfo and mkvmerge are the
// real ones.
fs::path StandInTools(const fs::path& folder) {
  fs::create_directories(folder);
  for (const char* tool : {"mkvinfo", "mkvmerge"}) {
    std::error_code ec;
    fs::remove(folder / tool, ec);
    fs::create_symlink("/usr/bin/" + std::string(tool), folder / tool);
  }
  WriteFile(folder / "mkvextract",
            "#!/bin/sh\n"
            "if [ \"$1\" = --version ]; then exec /usr/bin/mkvextract \"$@\"; fi\n"
            "if [ -n \"$VESSORA_TEST_INTRUDER\" ]; then printf '%s' \"$VESSORA_TEST_TEXT\" > "
            "\"$VESSORA_TEST_INTRUDER\"; fi\n"
            "if [ -n \"$VESSORA_TEST_DELAY\" ]; then sleep \"$VESSORA_TEST_DELAY\"; fi\n"
            "exec /usr/bin/mkvextract \"$@\"\n");
  fs::permissions(folder / "mkvextract", fs::perms::owner_all);
  return folder;
}

// A Matroska file with the audio of basic.mkv and one attachment stored
// under `storedName` holding `contents`.
void MakeWithAttachment(const fs::path& path, const std::string& storedName,
                        const std::string& contents, const fs::path& scratch) {
  const fs::path data = scratch / ("attachment-" + path.filename().string());
  WriteFile(data, contents);
  const platform::CaptureResult made =
      RunWords({"mkvmerge", "-q", "-o", path.string(), "-A", "-S", "-M", "-B", "--no-chapters",
                Media("basic.mkv"), "--attachment-name", storedName, "--attachment-mime-type",
                "application/octet-stream", "--attach-file", data.string()});
  ASSERT_EQ(made.exit.exitStatus, 0) << made.output << made.errors;
}

TEST(Consent, AnAttachmentNamedLikeASiblingEpisodeNeverReplacesIt) {
  // With either choice, and without one (a file the run would never
  // replace does not stop it either).
  for (const char* policy : {"--overwrite", "--skip-existing", ""}) {
    SCOPED_TRACE(policy);
    TempDir season;
    const fs::path record = season.path() / "record.sqlite";
    fs::copy_file(Media("basic.mkv"), season.path() / "ep1.mkv");
    const std::string episode = ReadFile(season.path() / "ep1.mkv");
    MakeWithAttachment(season.path() / "ep2.mkv", "ep1.mkv", "not a video at all",
                       season.path());
    std::vector<std::string> args = {"extract", (season.path() / "ep2.mkv").string(), "--items",
                                     "attachments=1"};
    if (*policy) args.push_back(policy);
    Streams run = Cli(record, args);
    // The episode stays; the attachment goes beside it, and the user is told.
    EXPECT_EQ(ReadFile(season.path() / "ep1.mkv"), episode);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, (season.path() / "ep1_2.mkv").string() + "\n") << run.err;
    EXPECT_EQ(ReadFile(season.path() / "ep1_2.mkv"), "not a video at all");
    EXPECT_NE(run.err.find((season.path() / "ep1.mkv").string()), std::string::npos) << run.err;
    // A rerun knows the name it gave: done with --skip-existing.
    Streams again = Cli(record, {"extract", (season.path() / "ep2.mkv").string(), "--items",
                                 "attachments=1", "--skip-existing"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(ReadFile(season.path() / "ep1.mkv"), episode);
    EXPECT_EQ(FilesBelow(season.path()).count("ep1_3.mkv"), 0u);
  }
}

TEST(Consent, AFileThatAppearsDuringTheRunIsKept) {
  TempDir dir;
  const fs::path tools = StandInTools(dir.path() / "tools");
  const fs::path out = dir.path() / "out";
  fs::create_directories(out);
  const fs::path target = out / "basic_track2_ger.ac3";
  // With and without the choices that allow replacing: the file another
  // program writes meanwhile is never part of what was agreed.
  for (const char* policy : {"", "--overwrite", "--skip-existing"}) {
    SCOPED_TRACE(policy);
    fs::remove_all(out);
    fs::create_directories(out);
    // A record that knows nothing yet (it would remember the other name
    // an earlier iteration gave).
    const fs::path record = dir.path() / (std::string("record") + policy + ".sqlite");
    std::vector<std::string> args = {"extract", Media("basic.mkv"), "--items", "tracks=2",
                                     "--out", out.string()};
    if (*policy) args.push_back(policy);
    Streams run = Cli(record, args, tools.string(),
                      "VESSORA_TEST_INTRUDER=" + platform::QuoteArgument(target.string()) +
                          " VESSORA_TEST_TEXT=theirs");
    EXPECT_EQ(ReadFile(target), "theirs");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, (out / "basic_track2_ger_2.ac3").string() + "\n");
    EXPECT_GT(fs::file_size(out / "basic_track2_ger_2.ac3"), 1000u);
    EXPECT_NE(run.err.find(target.string()), std::string::npos) << run.err;
  }
}

TEST(Consent, AReplacementAgreedToReplacesOnlyTheFileAsItWas) {
  TempDir dir;
  const fs::path record = dir.path() / "record.sqlite";
  const fs::path tools = StandInTools(dir.path() / "tools");
  const fs::path out = dir.path() / "out";
  fs::create_directories(out);
  const fs::path target = out / "basic_track2_ger.ac3";
  ASSERT_EQ(Cli(record, {"extract", Media("basic.mkv"), "--items", "tracks=2", "--out",
                         out.string()})
                .status,
            0);
  const std::string first = ReadFile(target);
  // Agreed with --overwrite; changed by someone else before the output is
  // moved in: the changed file stays.
  Streams run = Cli(record,
                    {"extract", Media("basic.mkv"), "--items", "tracks=2", "--out", out.string(),
                     "--overwrite"},
                    tools.string(),
                    "VESSORA_TEST_INTRUDER=" + platform::QuoteArgument(target.string()) +
                        " VESSORA_TEST_TEXT=edited");
  EXPECT_EQ(ReadFile(target), "edited");
  EXPECT_EQ(ReadFile(out / "basic_track2_ger_2.ac3"), first);
  EXPECT_EQ(run.status, 1) << run.err;
  // Unchanged since it was agreed to: replaced (the same bytes here, so it
  // is found unchanged and left as it is).
  fs::remove(out / "basic_track2_ger_2.ac3");
  WriteFile(target, first);
  Streams again = Cli(record, {"extract", Media("basic.mkv"), "--items", "tracks=2", "--out",
                               out.string(), "--overwrite"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(ReadFile(target), first);
  EXPECT_EQ(FilesBelow(out), std::set<std::string>{"basic_track2_ger.ac3"});
}

TEST(Consent, TwoRunsIntoOneFolderNeverReplaceEachOther) {
  TempDir dir;
  const fs::path record = dir.path() / "record.sqlite";
  const fs::path tools = StandInTools(dir.path() / "tools");
  const fs::path out = dir.path() / "out";
  fs::create_directories(out);
  const std::vector<std::string> args = {"extract", Media("basic.mkv"), "--items", "tracks=4",
                                         "--out", out.string()};
  // Both plan before either has written: the slower one finds the other's
  // finished file at the name and keeps it.
  std::vector<std::string> withoutMark = args;
  withoutMark.push_back("--no-bom");
  Streams slow;
  std::thread second([&] { slow = Cli(record, withoutMark, tools.string(), "VESSORA_TEST_DELAY=2"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Streams fast = Cli(record, args);
  second.join();
  EXPECT_EQ(fast.status, 0) << fast.err;
  const std::set<std::string> files = FilesBelow(out);
  ASSERT_EQ(files.size(), 2u) << slow.err;
  // Each says what it wrote; the first file keeps its byte-order mark.
  const std::string fastFile = fast.out.substr(0, fast.out.size() - 1);
  const std::string slowFile = slow.out.substr(0, slow.out.size() - 1);
  EXPECT_NE(fastFile, slowFile);
  EXPECT_EQ(ReadFile(fastFile).substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(ReadFile(slowFile).substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(slow.status, 1) << slow.err;
}

TEST(Consent, ARerunOfOneEpisodeKeepsTheNamesOfTheSeasonsRun) {
  TempDir dir;
  const fs::path record = dir.path() / "record.sqlite";
  const fs::path season = dir.path() / "season", out = dir.path() / "out";
  fs::create_directories(season);
  MakeWithAttachment(season / "Ep A.mkv", "sub.ttf", "font of A", dir.path());
  MakeWithAttachment(season / "Ep B.mkv", "sub.ttf", "font of B", dir.path());
  MakeWithAttachment(season / "Ep C.mkv", "shared.ttf", "one font", dir.path());
  MakeWithAttachment(season / "Ep D.mkv", "shared.ttf", "one font", dir.path());
  Streams first = Cli(record, {"extract", season.string(), "--select", "attachments", "--out",
                               out.string()});
  ASSERT_EQ(first.status, 0) << first.err;
  // The same bytes are one file; different ones are told apart.
  EXPECT_EQ(FilesBelow(out), (std::set<std::string>{"sub.ttf", "sub_2.ttf", "shared.ttf"}));
  EXPECT_EQ(ReadFile(out / "sub.ttf"), "font of A");
  EXPECT_EQ(ReadFile(out / "sub_2.ttf"), "font of B");

  const std::string episodeB = (season / "Ep B.mkv").string();
  const auto writtenAt = fs::last_write_time(out / "sub_2.ttf");
  Streams kept = Cli(record, {"extract", episodeB, "--select", "attachments", "--out",
                              out.string(), "--skip-existing"});
  EXPECT_EQ(kept.status, 0) << kept.err;
  EXPECT_EQ(fs::last_write_time(out / "sub_2.ttf"), writtenAt) << "taken as done";
  EXPECT_EQ(FilesBelow(out).size(), 3u);
  Streams replaced = Cli(record, {"extract", episodeB, "--select", "attachments", "--out",
                                  out.string(), "--overwrite"});
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(ReadFile(out / "sub.ttf"), "font of A");
  EXPECT_EQ(ReadFile(out / "sub_2.ttf"), "font of B");
  EXPECT_EQ(FilesBelow(out).size(), 3u);
}

TEST(Consent, APartialRunIsRedoneOnceTheDownloadIsComplete) {
  TempDir dir;
  const fs::path record = dir.path() / "record.sqlite";
  const fs::path source = dir.path() / "episode.mkv", out = dir.path() / "out";
  fs::copy_file(Media("cut_end.mkv"), source);
  const std::vector<std::string> args = {"extract", source.string(), "--items", "tracks=1",
                                         "--out", out.string(), "--skip-existing"};
  Streams cut = Cli(record, args);
  EXPECT_EQ(cut.status, 1) << cut.err;
  ASSERT_FALSE(cut.out.empty()) << cut.err;
  const fs::path output = cut.out.substr(0, cut.out.find('\n'));
  ASSERT_TRUE(fs::exists(output)) << cut.out << cut.err;
  const auto cutSize = fs::file_size(output);

  fs::remove(source);
  fs::copy_file(Media("src/no_stat_tags.mkv"), source);
  Streams whole = Cli(record, args);
  EXPECT_EQ(whole.status, 0) << whole.err;
  // Redone (not kept as done), into the same name.
  EXPECT_EQ(whole.out, output.string() + "\n") << whole.err;
  EXPECT_GE(fs::file_size(output), cutSize);
  EXPECT_EQ(FilesBelow(out).size(), 1u);
  // Now complete: a third run has nothing left to do.
  Streams done = Cli(record, args);
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_TRUE(done.out.empty()) << done.out;
}

// The batch asks before a file's outputs replace files that were not
// agreed to before the run: those of a size rule are known only once the
// file has been read.
TEST(Consent, TheBatchAsksAboutFilesKnownOnlyDuringTheRun) {
  TempDir dir;
  const fs::path out = dir.path() / "out";
  fs::create_directories(out);
  ::setenv("VESSORA_RECORD", (dir.path() / "record.sqlite").c_str(), 1);
  auto options = [&] {
    BatchOptions o;
    ParsedRule rule = ParseRule("audio;largest");
    o.rules.push_back(*rule.rule);
    o.naming.outFolder = out.string();
    o.askConsent = true;
    return o;
  };
  const std::vector<BatchInput> inputs = {{Media("library/ep1.mkv"), std::nullopt},
                                          {Media("library/ep2.mkv"), std::nullopt}};
  {
    TBatchRun first;
    ASSERT_TRUE(first.Start(inputs, options()));
    first.Wait();
    ASSERT_EQ(first.Snapshot().succeeded, 2u);
  }
  std::set<std::string> before;
  for (const std::string& name : FilesBelow(out)) before.insert(name + "=" + ReadFile(out / name));
  ASSERT_EQ(before.size(), 2u);

  for (ConsentAnswer answer : {ConsentAnswer::Refuse, ConsentAnswer::KeepExisting}) {
    TBatchRun again;
    ASSERT_TRUE(again.Start(inputs, options()));
    ASSERT_TRUE(WaitUntil([&] { return again.Snapshot().question.has_value(); }, 60));
    const BatchSnapshot asked = again.Snapshot();
    ASSERT_EQ(asked.question->existing.size(), 1u);
    EXPECT_EQ(asked.question->file, 0u);
    EXPECT_EQ(fs::path(asked.question->existing[0]).parent_path(), out);
    again.Answer(answer);
    if (answer == ConsentAnswer::KeepExisting) {
      // The second file asks too.
      ASSERT_TRUE(WaitUntil(
          [&] {
            const BatchSnapshot s = again.Snapshot();
            return s.finished || (s.question && s.question->file == 1);
          },
          60));
      if (!again.IsFinished()) again.Answer(answer);
    }
    again.Wait();
    const BatchSnapshot ended = again.Snapshot();
    if (answer == ConsentAnswer::Refuse) {
      EXPECT_EQ(ended.files[0].outcome, BatchFileOutcome::OutputsExist);
      EXPECT_EQ(ended.files[1].outcome, BatchFileOutcome::NotRun);
    } else {
      EXPECT_EQ(ended.files[0].outcome, BatchFileOutcome::Skipped);
    }
    std::set<std::string> after;
    for (const std::string& name : FilesBelow(out)) after.insert(name + "=" + ReadFile(out / name));
    EXPECT_EQ(after, before);
  }
  ::unsetenv("VESSORA_RECORD");
}

}  // namespace
}  // namespace vessora::testing
