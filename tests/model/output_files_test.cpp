// Output file names, the existing-file check and the clean-up after a run
// that was cut off: the decisions both programs rely on to lose nothing.

#include "vessora/model/output_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "vessora/model/extractor.h"
#include "vessora/model/report_names.h"

namespace vessora {
namespace {

namespace fs = std::filesystem;

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// True when `text` ends on a whole UTF-8 character.
bool EndsOnCharacterBoundary(const std::string& text) {
  std::size_t i = text.size();
  std::size_t continuation = 0;
  while (i > 0 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) {
    --i;
    ++continuation;
  }
  if (i == 0) return continuation == 0;
  const auto lead = static_cast<unsigned char>(text[i - 1]);
  const std::size_t expected = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  return expected == continuation;
}

TEST(OutputNames, ControlCharactersBecomeUnderscores) {
  struct Case {
    const char* label;
    std::string head, tail, extension, expected;
  } cases[] = {
      {"newline in the source name", "two\nlines", "_track1_eng", "aac", "two_lines_track1_eng.aac"},
      {"tab, CR, escape and DEL", "a\tb\rc\x1b" "d\x7f", "", "txt", "a_b_c_d_.txt"},
      {"a C1 control (U+0085) is one underscore", "x\xC2\x85y", "", "srt", "x_y.srt"},
      {"other non-ASCII stays", "电影\xC2\xA0名", "_chapters", "xml", "电影\xC2\xA0名_chapters.xml"},
      {"control in the extension", "f", "", "a\nb", "f.a_b"},
      {"nothing left still names a file", "", "", "", "_"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ComposeOutputName(c.head, c.tail, c.extension), c.expected) << c.label;
}

TEST(OutputNames, LongNamesKeepTailAndExtensionWithin255Bytes) {
  struct Case {
    const char* label;
    std::string head, tail, extension;
    std::string expectedEnd;
  } cases[] = {
      {"ASCII source name", Repeat("a", 300), "_track2_jpn", "aac", "a_track2_jpn.aac"},
      {"CJK source name is not cut inside a character", Repeat("电", 120), "_track10_chi", "srt",
       "电_track10_chi.srt"},
      {"emoji", Repeat("\xF0\x9F\x8E\xAC", 80), "_chapters", "xml", "\xF0\x9F\x8E\xAC_chapters.xml"},
  };
  for (const Case& c : cases) {
    const std::string name = ComposeOutputName(c.head, c.tail, c.extension);
    EXPECT_LE(name.size(), kMaxFileNameLength) << c.label;
    EXPECT_GE(name.size(), kMaxFileNameLength - 3) << c.label << ": cut more than needed";
    EXPECT_TRUE(name.ends_with(c.expectedEnd)) << c.label << ": " << name;
    EXPECT_TRUE(EndsOnCharacterBoundary(name.substr(0, name.size() - c.expectedEnd.size() + 4)))
        << c.label;
  }
}

// A name is cut where the output's file system would refuse it: after 255
// bytes on Linux's own file systems, after 255 UTF-16 units where the
// Windows rules hold (NTFS, FAT, exFAT), which take many more bytes of CJK
// or emoji.
TEST(OutputNames, LongNamesAreCutByTheFileSystemsOwnMeasure) {
  const std::string emoji = "\xF0\x9F\x8E\xAC";  // one character, 4 bytes, 2 UTF-16 units
  struct Case {
    const char* label;
    NameRules rules;
    std::string head, tail, extension;
    std::size_t bytes;  // of the name that comes out
    std::string expectedEnd;
  } cases[] = {
      // 61 emoji (244 bytes), "_chapters.xml" (13) would be 257.
      {"emoji, POSIX", NameRules::Posix, Repeat(emoji, 200), "_chapters", "xml", 60 * 4 + 13,
       emoji + "_chapters.xml"},
      // 121 emoji (242 units), "_chapters.xml" (13) make 255 units.
      {"emoji, Windows", NameRules::Windows, Repeat(emoji, 200), "_chapters", "xml", 121 * 4 + 13,
       emoji + "_chapters.xml"},
      // 85 characters of 3 bytes fill 255 bytes; 255 units hold 255 of them.
      {"CJK, POSIX", NameRules::Posix, Repeat("电", 300), "", "", 85 * 3, "电"},
      {"CJK, Windows", NameRules::Windows, Repeat("电", 300), "", "", 255 * 3, "电"},
      {"CJK with tail, Windows", NameRules::Windows, Repeat("电", 300), "_track10_chi", "srt",
       (255 - 16) * 3 + 16, "电_track10_chi.srt"},
      {"ASCII, POSIX", NameRules::Posix, Repeat("a", 300), "_track2_jpn", "aac", 255,
       "a_track2_jpn.aac"},
      {"ASCII, Windows", NameRules::Windows, Repeat("a", 300), "_track2_jpn", "aac", 255,
       "a_track2_jpn.aac"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string name = ComposeOutputName(c.head, c.tail, c.extension, c.rules);
    EXPECT_EQ(name.size(), c.bytes);
    EXPECT_LE(NameLength(name, c.rules), kMaxFileNameLength);
    EXPECT_TRUE(name.ends_with(c.expectedEnd)) << name;
    EXPECT_TRUE(EndsOnCharacterBoundary(name));
  }
  // The measure itself: bytes, or UTF-16 units (a byte that is no UTF-8
  // counts one).
  EXPECT_EQ(NameLength(emoji + "电a", NameRules::Posix), 8u);
  EXPECT_EQ(NameLength(emoji + "电a", NameRules::Windows), 4u);
  EXPECT_EQ(NameLength("x\xff\xfe", NameRules::Windows), 3u);
  // A cut never splits a surrogate pair's character.
  EXPECT_EQ(CutToLength(emoji + emoji, 3, NameRules::Windows), emoji);
  EXPECT_EQ(CutToLength("电电", 4, NameRules::Posix), "电");
}

TEST(OutputNames, AStoredNameKeepsItsExtension) {
  const std::string longName = Repeat("长", 100) + ".ttf";  // 304 bytes
  const std::string fitted = FitOutputName(longName);
  EXPECT_LE(fitted.size(), kMaxFileNameLength);
  EXPECT_TRUE(fitted.ends_with("长.ttf")) << fitted;
  EXPECT_EQ(FitOutputName(".hidden"), "_hidden") << "never a hidden file";
  EXPECT_EQ(FitOutputName("cover.jpg"), "cover.jpg");
  EXPECT_EQ(FitOutputName("no extension\n"), "no extension_");
}

// A name from a file must be one plain, visible name that says what it is,
// under either rule set: the Windows rules also apply on Linux, where they
// are tested.
TEST(OutputNames, NamesShowWhatTheyAreUnderBothRuleSets) {
  struct Case {
    const char* stored;
    const char* posix;
    const char* windows;
  } cases[] = {
      // Bidi controls would show "cover\u202Egpj.exe" as "coverexe.jpg".
      {"cover\u202Egpj.exe", "cover_gpj.exe", "cover_gpj.exe"},
      {"a\u200Eb\u200Fc\u202Ad\u202Be\u202Cf\u202Dg.txt", "a_b_c_d_e_f_g.txt", "a_b_c_d_e_f_g.txt"},
      {"a\u2066b\u2067c\u2068d\u2069e\u061Cf.txt", "a_b_c_d_e_f.txt", "a_b_c_d_e_f.txt"},
      {"a\u200Db\u2070.txt", "a\u200Db\u2070.txt", "a\u200Db\u2070.txt"},  // not bidi controls
      // No hidden files anywhere.
      {".bash_profile", "_bash_profile", "_bash_profile"},
      {"..", "__", "__"},
      {"...txt", "_..txt", "_..txt"},
      // Device names: with any extension, in any case, blanks before the dot.
      {"CON", "CON", "_CON"},
      {"con.txt", "con.txt", "_con.txt"},
      {"Nul.tar.gz", "Nul.tar.gz", "_Nul.tar.gz"},
      {"aux", "aux", "_aux"},
      {"PRN.srt", "PRN.srt", "_PRN.srt"},
      {"COM1.txt", "COM1.txt", "_COM1.txt"},
      {"lpt9", "lpt9", "_lpt9"},
      {"COM0 .srt", "COM0 .srt", "_COM0 .srt"},
      {"COM\u00B9.txt", "COM\u00B9.txt", "_COM\u00B9.txt"},
      {"CONIN$", "CONIN$", "_CONIN$"},
      {"conout$.log", "conout$.log", "_conout$.log"},
      {"CONSOLE.txt", "CONSOLE.txt", "CONSOLE.txt"},
      {"COM10.txt", "COM10.txt", "COM10.txt"},
      {"xCON", "xCON", "xCON"},
      // Windows drops trailing dots and blanks, and ':' writes a stream.
      // A dot that ends a name starts no extension: it stays part of the name.
      {"name.", "name.", "name_"},
      {"name. . ", "name. . ", "name____"},
      {"CON.", "CON.", "CON_"},
      {"a:b<c>d\"e|f?g*.srt", "a:b<c>d\"e|f?g*.srt", "a_b_c_d_e_f_g_.srt"},
      // Bytes that are no UTF-8 would all become U+FFFD on Windows.
      {"x\xff\xfe.srt", "x\xff\xfe.srt", "x__.srt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitOutputName(c.stored, NameRules::Posix), c.posix) << c.stored;
    EXPECT_EQ(FitOutputName(c.stored, NameRules::Windows), c.windows) << c.stored;
  }
  // The '_' a device name gets never takes the name past the limit.
  const std::string device = "CON" + std::string(248, ' ') + ".txt";
  const std::string fitted = ComposeOutputName("CON" + std::string(248, ' '), {}, "txt",
                                               NameRules::Windows);
  EXPECT_EQ(fitted.size(), kMaxFileNameLength);
  EXPECT_TRUE(fitted.starts_with("_CON ")) << fitted;
  EXPECT_TRUE(fitted.ends_with(" .txt")) << fitted;
}

TEST(OutputNames, WindowsComparesNamesCaseBlindAndWithoutTrailingDots) {
  struct Case {
    const char* a;
    const char* b;
    bool sameOnWindows;
  } cases[] = {
      {"Font.ttf", "FONT.TTF", true},
      {"Ärger.srt", "ärger.SRT", true},
      {"ΣΊΣΥΦΟΣ", "σίσυφος", true},
      {"Привет", "пРИВЕТ", true},
      {"name", "name. . ", true},
      {"name.", "name", true},
      {"a.srt", "b.srt", false},
      {"name_", "name", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComparableName(c.a, NameRules::Windows) == ComparableName(c.b, NameRules::Windows),
              c.sameOnWindows)
        << c.a << " / " << c.b;
    EXPECT_NE(ComparableName(c.a, NameRules::Posix), ComparableName(c.b, NameRules::Posix))
        << c.a << " / " << c.b;
  }
}

TEST(OutputNames, TheExtractorsNamesAreSingleSafeNames) {
  // A source whose name holds a line break and a report whose attachment
  // names are over-long or hold control characters.
  TMkvExtractor extractor("/nonexistent-tools/");
  ASSERT_TRUE(extractor.UseReport(
      NormalizeReportNames(test::ReadFixture("current_report.txt")), "/media/in/two\nlines.mkv"));
  const RunPlan plan = extractor.PlanRun(
      {{"tracks", "1,2,"}, {"attachments", "1,"}, {"chapters", "0,"}}, "/out/");
  ASSERT_EQ(plan.Commands.size(), 3u);
  for (const std::string& output : plan.AllOutputs()) {
    ASSERT_TRUE(output.starts_with("/out/")) << output;
    const std::string name = output.substr(5);
    EXPECT_EQ(name.find('/'), std::string::npos) << output;
    EXPECT_EQ(name.find('\n'), std::string::npos) << output;
    EXPECT_LE(name.size(), kMaxFileNameLength) << output;
  }
  EXPECT_EQ(plan.Commands[0].Outputs[0], "/out/two_lines_track1_und.h264");
  EXPECT_EQ(plan.Commands[2].Outputs[0], "/out/two_lines_chapters.xml");
}

TEST(OutputNames, ACutNameNeverComesOutAsTheSource) {
  // A 255-byte source name that the cut track name would reproduce exactly:
  // its first 239 bytes plus "_track1_und" and ".h264".
  const std::string head = Repeat("p", 239);
  const std::string source = "/media/in/" + head + "_track1_und.h264";
  TMkvExtractor extractor("/nonexistent-tools/");
  ASSERT_TRUE(extractor.UseReport(
      NormalizeReportNames(test::ReadFixture("current_report.txt")), source));
  const RunPlan plan = extractor.PlanRun({{"tracks", "1,"}}, "/media/in/");
  ASSERT_EQ(plan.AllOutputs().size(), 1u);
  const std::string output = plan.AllOutputs()[0];
  EXPECT_NE(output, source);
  EXPECT_TRUE(output.ends_with("p_track1_und_2.h264")) << output;
  EXPECT_LE(output.size() - 10, kMaxFileNameLength);
}

TEST(OutputNames, APlanMatchesWhatExtractAllRecords) {
  TMkvExtractor extractor("/nonexistent-tools/");
  ASSERT_TRUE(extractor.UseReport(
      NormalizeReportNames(test::ReadFixture("current_report.txt")), "/media/in/movie.mkv"));
  const std::vector<ExtractCall> calls = {{"tracks", "1,3,"}, {"chapters", "0,"}};
  const RunPlan plan = extractor.PlanRun(calls, "/out/");
  EXPECT_TRUE(extractor.Commands().empty()) << "planning records nothing";
  extractor.ExtractAll(calls, "/out/", true);
  ASSERT_EQ(extractor.Commands().size(), plan.Commands.size());
  for (std::size_t i = 0; i < plan.Commands.size(); ++i)
    EXPECT_EQ(extractor.Commands()[i], plan.Commands[i].CommandLine);
  EXPECT_EQ(plan.AllOutputs(), (std::vector<std::string>{"/out/movie_track1_und.h264",
                                                        "/out/movie_track3_chi.srt",
                                                        "/out/movie_chapters.xml"}));
}

// A scratch folder with files the guard is asked about.
class Guard : public ::testing::Test {
 protected:
  Guard() {
    dir_ = fs::temp_directory_path() / ("vessora_guard_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~Guard() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& text = "x") const {
    std::ofstream(dir_ / name) << text;
  }
  bool Exists(const std::string& name) const { return fs::exists(dir_ / name); }

  static CommandResult Ended(int exitStatus) {
    CommandResult r;
    r.errorCode = kRunnerChildEnded;
    r.exitStatus = exitStatus;
    return r;
  }
  // Exit status 1 as the tool gives it for warnings: a warning line, and
  // its progress at 100 %.
  static CommandResult Warned() {
    CommandResult r = Ended(1);
    r.warned = true;
    r.progress = 100;
    return r;
  }
  static CommandResult Killed() {
    CommandResult r;
    r.errorCode = kRunnerNoOutcome;
    r.killed = true;
    return r;
  }

  fs::path dir_;
};

TEST_F(Guard, ExistingOutputsAreFoundOnceEach) {
  Write("a.aac");
  fs::create_symlink(dir_ / "nowhere", dir_ / "dangling.srt");
  RunPlan plan;
  plan.Commands.push_back({"tracks", "cmd", {Path("a.aac"), Path("b.h264"), Path("dangling.srt")}});
  plan.Commands.push_back({"attachments", "cmd", {Path("a.aac")}});
  EXPECT_EQ(ExistingOutputs(plan), (std::vector<std::string>{Path("a.aac"), Path("dangling.srt")}));
}

// Outputs are kept apart from the run's inputs and from each other by
// what the file system sees, not by spelling.
TEST_F(Guard, ClaimsCompareFilesNotSpellings) {
  fs::create_directories(dir_ / "src");
  fs::create_directories(dir_ / "out");
  Write("src/ep2.mkv", "the real next episode");
  fs::create_hard_link(dir_ / "src" / "ep2.mkv", dir_ / "out" / "hardlink.mkv");
  fs::create_directory_symlink(dir_ / "src", dir_ / "alias");
  for (NameRules rules : {NameRules::Posix, NameRules::Windows}) {
    SCOPED_TRACE(rules == NameRules::Posix ? "POSIX rules" : "Windows rules");
    TNameClaims claims(rules);
    claims.AddInput(Path("src/ep2.mkv"));
    EXPECT_EQ(claims.Clash(Path("src/ep2.mkv")), ClashWith::Input);
    EXPECT_EQ(claims.Clash(Path("out/hardlink.mkv")), ClashWith::Input) << "a hard link";
    EXPECT_EQ(claims.Clash(Path("alias/ep2.mkv")), ClashWith::Input) << "a linked folder";
    EXPECT_EQ(claims.Clash(Path("out/../src/ep2.mkv")), ClashWith::Input) << "another spelling";
    EXPECT_EQ(claims.Clash(Path("out/ep2.mkv")), std::nullopt);
    const auto caseBlind = rules == NameRules::Windows ? std::optional(ClashWith::Input)
                                                       : std::nullopt;
    EXPECT_EQ(claims.Clash(Path("src/EP2.MKV")), caseBlind);
    EXPECT_EQ(claims.Clash(Path("alias/Ep2.mkv. ")), caseBlind);

    // An output claimed in a folder that does not exist yet is still found
    // once the folder is there, also through a link to it.
    claims.Claim(Path("out/sub/Font.ttf"));
    EXPECT_EQ(claims.Clash(Path("out/sub/Font.ttf")), ClashWith::Output);
    fs::create_directories(dir_ / "out" / "sub");
    fs::create_directory_symlink(dir_ / "out" / "sub", dir_ / "sublink");
    EXPECT_EQ(claims.Clash(Path("sublink/Font.ttf")), ClashWith::Output);
    const auto folded = rules == NameRules::Windows ? std::optional(ClashWith::Output)
                                                    : std::nullopt;
    EXPECT_EQ(claims.Clash(Path("sublink/FONT.TTF")), folded);

    std::vector<RenamedOutput> renamed;
    const std::string given = claims.ClaimFirstFree(
        [&](const std::string& suffix) { return Path("src/ep2" + suffix + ".mkv"); }, &renamed);
    EXPECT_EQ(given, Path("src/ep2_2.mkv"));
    ASSERT_EQ(renamed.size(), 1u);
    EXPECT_EQ(renamed[0].wanted, Path("src/ep2.mkv"));
    EXPECT_EQ(renamed[0].given, given);
    EXPECT_EQ(renamed[0].with, ClashWith::Input);
    fs::remove(dir_ / "sublink");
    fs::remove_all(dir_ / "out" / "sub");
  }
}

TEST_F(Guard, OnlyNewFilesOfUnfinishedCommandsAreRemoved) {
  Write("replaced.aac", "the user's own file");
  RunPlan plan;
  plan.Commands.push_back({"tracks", "t", {Path("t1.h264"), Path("replaced.aac")}});
  plan.Commands.push_back({"attachments", "a", {Path("font.ttf")}});
  plan.Commands.push_back({"chapters", "c", {Path("c.xml")}});
  OutputGuard guard(plan);
  // The run: tracks finished with a warning, attachments was cut off while
  // writing, chapters never started.
  Write("t1.h264");
  Write("replaced.aac", "new data");
  Write("font.ttf", "half");
  const std::vector<CommandResult> results = {Warned(), Killed()};
  EXPECT_EQ(guard.RemovePartialOutputs(results), (std::vector<std::string>{Path("font.ttf")}));
  EXPECT_TRUE(Exists("t1.h264"));
  EXPECT_TRUE(Exists("replaced.aac"));
  EXPECT_FALSE(Exists("font.ttf"));
  EXPECT_EQ(guard.WrittenOutputs(results),
            (std::vector<std::string>{Path("t1.h264"), Path("replaced.aac")}));
}

TEST_F(Guard, EveryWayOfNotFinishingCountsAsUnfinished) {
  struct Case {
    const char* label;
    CommandResult result;
    bool kept;
  } cases[] = {
      {"exit 0", Ended(0), true},
      {"exit 1 (warnings)", Warned(), true},
      {"exit 1 without a warning line (ended from outside)", Ended(1), false},
      {"exit 1 with a warning, cut off at 40 %",
       [] { auto r = Warned(); r.progress = 40; return r; }(), false},
      {"exit 2 (error, a full disk)", Ended(2), false},
      {"ended by a signal", [] { auto r = Ended(-1); r.signal = 9; return r; }(), false},
      {"killed by an abort", Killed(), false},
      {"could not be started", [] { CommandResult r; r.errorCode = kRunnerProcessError; return r; }(),
       false},
  };
  for (const Case& c : cases) {
    RunPlan plan;
    plan.Commands.push_back({"tracks", "t", {Path("out.wav")}});
    OutputGuard guard(plan);
    Write("out.wav");
    guard.RemovePartialOutputs({c.result});
    EXPECT_EQ(Exists("out.wav"), c.kept) << c.label;
    fs::remove(dir_ / "out.wav");
  }
}

}  // namespace
}  // namespace vessora
