// Naming templates and the single-pass plan of a batch file: no tool runs.

#include "vessora/model/batch_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "vessora/model/extractor.h"
#include "vessora/model/item_list.h"
#include "vessora/model/report_names.h"
#include "vessora/platform/command_line.h"
#include "texts.h"

namespace vessora {
namespace {

constexpr const char* kNoTools = "/nonexistent-tools/";

BatchItem Track(ItemKind kind, int number, std::string language, std::string codec,
                std::string name = {}) {
  BatchItem item;
  item.kind = kind;
  item.number = number;
  item.toolId = number - 1;
  item.language = std::move(language);
  item.codecId = std::move(codec);
  item.trackName = std::move(name);
  item.isDefault = true;
  item.details.subtitles = kind == ItemKind::Subtitles;
  return item;
}

BatchItem Whole(ItemKind kind) {
  BatchItem item;
  item.kind = kind;
  return item;
}

BatchItem Attachment(int number, std::string storedName) {
  BatchItem item;
  item.kind = ItemKind::Attachment;
  item.number = number;
  item.toolId = number;
  item.storedName = std::move(storedName);
  return item;
}

// An episode with a forced French sign track, an audio track of a codec
// the table does not know, an attachment stored under a folder, chapters,
// tags, timestamps and a cue sheet.
FileContents Episode(std::string path = "/season/ep1.mkv") {
  FileContents contents;
  contents.path = std::move(path);
  BatchItem signs = Track(ItemKind::Subtitles, 3, "fre", "S_TEXT/UTF8", "Signs/Songs");
  signs.languageBcp47 = "fr-CA";
  signs.isForced = true;
  signs.isDefault = false;
  BatchItem timestamps = signs;
  timestamps.kind = ItemKind::Timestamps;
  contents.items = {Track(ItemKind::Audio, 4, "eng", "A_SOMETHING_NEW"),
                    signs,
                    Attachment(1, "fonts/Signs Font.ttf"),
                    Whole(ItemKind::Chapters),
                    Whole(ItemKind::Tags),
                    timestamps,
                    Whole(ItemKind::CueSheet)};
  return contents;
}

enum Item { kAudio, kSigns, kFont, kChapters, kTags, kTimestamps, kCue };

TEST(NameTemplates, PlaceholdersExpandAndEmptyOnesTakeTheirSeparator) {
  struct Case {
    const char* nameTemplate;
    Item item;
    std::string expected;
    bool ogm = false;
  } cases[] = {
      {"{name}.{lang}.{ext}", kSigns, "ep1.fre.srt"},
      {"{name}.{lang}.{ext}", kChapters, "ep1.xml"},
      {"{name}.{lang}.{ext}", kChapters, "ep1.ogm", true},
      {"{name}.{lang}.{ext}", kTags, "ep1.xml"},
      {"{name}.{lang}.{ext}", kFont, "ep1.ttf"},
      {"{name}.{lang}.{ext}", kTimestamps, "ep1.fre.txt"},
      {"{name}.{lang}.{ext}", kCue, "ep1.cue"},
      {"{name}.{lang}.{ext}", kAudio, "ep1.eng"},  // an unknown codec has no extension
      {"{name}.{lang}.{forced}.{ext}", kSigns, "ep1.fre.forced.srt"},
      {"{name}.{lang}.{default}.{ext}", kSigns, "ep1.fre.srt"},
      {"{name}.{lang}.{default}.{ext}", kAudio, "ep1.eng.default"},
      {"{lang}_{name}.{ext}", kChapters, "ep1.xml"},  // a leading empty one takes the next
      {"{lang}_{name}", kSigns, "fre_ep1"},
      {"{type}/{name}_{track}_{id}.{ext}", kSigns, "subtitles/ep1_3_2.srt"},
      {"{type}/{name}_{track}_{id}.{ext}", kChapters, "chapters/ep1.xml"},
      {"{type}/{name}_{track}_{id}.{ext}", kFont, "attachments/ep1_1_1.ttf"},
      {"{codec}-{bcp47}.{ext}", kSigns, "S_TEXT_UTF8-fr-CA.srt"},
      {"{title}.{ext}", kFont, "Signs Font.ttf"},  // the stored name's last part
      {"{{{name}}}.{ext}", kSigns, "{ep1}.srt"},
      {"Season 1\\{name}.{ext}", kSigns, "Season 1/ep1.srt"},
      // A value never adds a folder.
      {"{title}/{name}.{ext}", kSigns, "Signs_Songs/ep1.srt"},
      // A part its values leave empty takes the stand-ins: the source's
      // name for a title, und for a language; else it is "_".
      {"{title}/{name}.{ext}", kChapters, "ep1/ep1.xml"},
      {"{title}.{ext}", kChapters, "ep1.xml"},
      {"{title}.{ext}", kTags, "ep1.xml"},
      {"{title}_{forced}.{ext}", kChapters, "ep1.xml"},
      {"{lang}/{name}.{ext}", kTags, "und/ep1.xml"},
      {"{lang}/{name}.{ext}", kChapters, "und/ep1.xml"},
      {"{lang2}-{bcp47}/{name}.{ext}", kTags, "und-und/ep1.xml"},
      {"{lang}/{name}.{ext}", kSigns, "fre/ep1.srt"},
      {"{type}/{lang}.{ext}", kCue, "cuesheet/und.cue"},
      {"{forced}/{name}.{ext}", kChapters, "_/ep1.xml"},
      // The default keeps the single-file names, kind by kind.
      {"", kSigns, "ep1_track3_fre.srt"},
      {"", kAudio, "ep1_track4_eng."},
      {"", kFont, "Signs Font.ttf"},
      {"", kChapters, "ep1_chapters.xml"},
      {"", kChapters, "ep1_chapters.ogm", true},
      {"", kTags, "ep1_tags.xml"},
      {"", kTimestamps, "ep1_track3_fre_timestamps.txt"},
      {"", kCue, "ep1.cue"},
      {"{name}_track{track}_{lang}.{ext}", kChapters, "ep1_chapters.xml"},
  };
  const FileContents contents = Episode();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.nameTemplate) + " / " +
                 std::string(KindName(contents.items[c.item].kind)));
    EXPECT_FALSE(CheckNameTemplate(c.nameTemplate).has_value());
    EXPECT_EQ(ExpandOutputName(c.nameTemplate, contents, contents.items[c.item], c.ogm),
              c.expected);
  }
}

// Whether `text` is whole UTF-8 (no sequence cut short).
bool WholeUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

TEST(NameTemplates, HostileValuesGiveOneSafeNameInsideTheFolder) {
  std::string chinese;
  for (int i = 0; i < 200; ++i) chinese += "长";
  struct Case {
    const char* what;
    std::string title;
    const char* nameTemplate;
    std::string expected;  // exact; or, when `limits`, the end the name keeps
    bool limits = false;
  } cases[] = {
      {"dot-dot as a folder", "..", "{title}/{name}.{ext}", "__/ep1.srt"},
      {"dot as a folder", ".", "{title}/{name}.{ext}", "_/ep1.srt"},
      {"dot-dot as the name", "..", "{title}", "__"},
      {"separators of both kinds", "../../etc\\passwd", "{title}.{ext}", "_._.._etc_passwd.srt"},
      {"an absolute path", "/tmp/evil", "{title}.{ext}", "_tmp_evil.srt"},
      {"line breaks and escapes", "a\nb\r\x1b[2J\xc2\x85z", "{title}.{ext}", "a_b__[2J_z.srt"},
      {"a long name", std::string(400, 'x'), "{title}_{lang}.{ext}", "_fre.srt", true},
      {"a long name in Chinese", chinese, "{title}_{lang}.{ext}", "_fre.srt", true},
      {"a long folder name", std::string(300, 'y'), "{title}/{lang}.{ext}", "/fre.srt", true},
      {"a long Chinese folder name", chinese, "{title}/{lang}.{ext}", "/fre.srt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileContents contents = Episode();
    contents.items[kSigns].trackName = c.title;
    const std::string name =
        ExpandOutputName(c.nameTemplate, contents, contents.items[kSigns], false);
    if (!c.limits) {
      EXPECT_EQ(name, c.expected);
      continue;
    }
    EXPECT_TRUE(name.ends_with(c.expected)) << name;
    EXPECT_TRUE(WholeUtf8(name)) << name;
    // The part that holds the title is shortened to the limit, not dropped.
    std::size_t longest = 0;
    for (std::size_t start = 0, end = 0; end != name.size(); start = end + 1) {
      end = std::min(name.find('/', start), name.size());
      longest = std::max(longest, end - start);
    }
    EXPECT_LE(longest, kMaxFileNameLength);
    EXPECT_GT(longest, kMaxFileNameLength - 4);
  }
}

TEST(NameTemplates, TemplatesThatCouldLeaveTheFolderOrNameNothingAreRefused) {
  for (const char* bad : {"{nope}.{ext}", "{name", "{name}}", "a}b", "/abs/{name}",
                          "\\\\server\\share\\{name}", "C:{name}", "c:\\{name}", "a//{name}",
                          "../{name}", "{name}/..", "./{name}", "{name}/", "{type}\\\\{name}"}) {
    EXPECT_TRUE(CheckNameTemplate(bad).has_value()) << bad;
  }
  for (const char* good : {"", "{name}.{lang}.{ext}", "{type}/{name}", ".hidden/{name}",
                           "{name}..{ext}", "Staffel 1/{name} - {title}.{ext}"}) {
    const auto problem = CheckNameTemplate(good);
    EXPECT_FALSE(problem.has_value()) << good << ": " << cli::texts::TemplateProblem(*problem);
  }
}

// The default template must give every kind of the single-file extraction
// exactly the names that extraction gives, hostile names included.
TEST(NameTemplates, TheDefaultGivesTheSingleFileExtractionsNames) {
  const std::string longBase(240, 'm');
  const std::string report = R"(+ EBML head
|+ Document type: matroska
+ Segment: size 1000
|+ Tracks
| + Track
|  + Track number: 1 (track ID for mkvmerge & mkvextract: 0)
|  + Track type: video
|  + Language: und
|  + Codec ID: V_MPEG4/ISO/AVC
| + Track
|  + Track number: 2 (track ID for mkvmerge & mkvextract: 1)
|  + Track type: audio
|  + Codec ID: A_NEW_CODEC
| + Track
|  + Track number: 3 (track ID for mkvmerge & mkvextract: 2)
|  + Track type: subtitles
|  + Language: ../../x
|  + Codec ID: S_TEXT/ASS
|+ Attachments
| + Attached
|  + File name: ../escape.txt
| + Attached
|  + File name: sub/dir/nested.txt
| + Attached
|  + File name: other/nested.txt
| + Attached
|  + File name: ..
| + Attached
|  + File name: movie_track1_und.h264
| + Attached
|  + File name: movie.mkv
| + Attached
|  + File name: a	b.txt
| + Attached
|  + File name: MOVIE_chapters.XML
|+ Chapters
| + Edition entry
|  + Chapter atom
)";
  for (const std::string& source : {std::string("/media/in/movie.mkv"),
                                    "/media/in/" + longBase + ".mkv"}) {
    for (bool ogm : {false, true}) {
      SCOPED_TRACE(source + (ogm ? " ogm" : ""));
      TMkvExtractor extractor(kNoTools);
      ASSERT_TRUE(extractor.UseReport(NormalizeReportNames(report), source));
      extractor.OGM_Chapters = ogm;
      const RunPlan today = extractor.PlanRun(
          GroupCheckedKeys(extractor.ItemList().Keys), "/out/");

      const FileContents contents = ReadContents(extractor);
      SelectionRule rule;
      rule.kinds = {ItemKind::Video, ItemKind::Audio, ItemKind::Subtitles, ItemKind::Attachment,
                    ItemKind::Chapters};
      BatchNaming naming;
      naming.outFolder = "/out";
      naming.ogmChapters = ogm;
      const std::vector<FilePlan> plans = PlanBatch({contents}, {rule}, naming, kNoTools);
      ASSERT_EQ(plans.size(), 1u);
      EXPECT_EQ(plans[0].outputs, today.AllOutputs());
    }
  }
}

TEST(NameTemplates, NoTwoOutputsOfABatchShareAFileAndNoneIsTheSource) {
  SelectionRule subtitles;
  subtitles.kinds = {ItemKind::Subtitles};
  auto twoTracks = [](std::string path, std::string first, std::string second) {
    FileContents contents;
    contents.path = std::move(path);
    contents.items = {Track(ItemKind::Subtitles, 1, "fre", "S_TEXT/UTF8", std::move(first)),
                      Track(ItemKind::Subtitles, 2, "fre", "S_TEXT/UTF8", std::move(second))};
    return contents;
  };
  struct Case {
    const char* what;
    const char* nameTemplate;
    const char* outFolder;
    std::vector<FileContents> files;
    std::vector<std::string> names;  // relative names, file after file
  } cases[] = {
      {"one name for every track", "{lang}.{ext}", "/out",
       {twoTracks("/a/ep1.mkv", "", ""), twoTracks("/a/ep2.mkv", "", "")},
       {"fre.srt", "fre_2.srt", "fre_3.srt", "fre_4.srt"}},
      {"names that differ only in case are two files here", "{title}.{ext}", "/out",
       {twoTracks("/a/ep1.mkv", "Signs", "SIGNS")}, {"Signs.srt", "SIGNS.srt"}},
      {"the same file name from two folders", "", "/out",
       {twoTracks("/s1/ep1.mkv", "", ""), twoTracks("/s2/ep1.mkv", "", "")},
       {"ep1_track1_fre.srt", "ep1_track2_fre.srt", "ep1_track1_fre_2.srt",
        "ep1_track2_fre_2.srt"}},
      {"beside each source, folders apart", "{lang}.{ext}", "",
       {twoTracks("/s1/ep1.mkv", "", ""), twoTracks("/s2/ep1.mkv", "", "")},
       {"fre.srt", "fre_2.srt", "fre.srt", "fre_2.srt"}},
      {"the source's own name", "{name}.mkv", "",
       {twoTracks("/a/ep1.mkv", "", "")}, {"ep1_2.mkv", "ep1_3.mkv"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BatchNaming naming;
    naming.nameTemplate = c.nameTemplate;
    naming.outFolder = c.outFolder;
    std::vector<std::string> names;
    for (const FilePlan& plan : PlanBatch(c.files, {subtitles}, naming, kNoTools))
      names.insert(names.end(), plan.relativeNames.begin(), plan.relativeNames.end());
    EXPECT_EQ(names, c.names);
  }
}

// A clash keeps the name and its extension, whatever the kind; under the
// Windows rules names that differ in case or trailing dots clash too, and
// device names never reach the tool.
TEST(NameTemplates, AClashKeepsTheNameAndItsExtension) {
  SelectionRule attachments;
  attachments.kinds = {ItemKind::Attachment};
  auto withFonts = [](std::string path, std::vector<std::string> stored) {
    FileContents contents;
    contents.path = std::move(path);
    for (std::size_t i = 0; i < stored.size(); ++i)
      contents.items.push_back(Attachment(static_cast<int>(i + 1), stored[i]));
    return contents;
  };
  struct Case {
    const char* what;
    NameRules rules;
    const char* nameTemplate;
    std::vector<FileContents> files;
    std::vector<std::string> names;  // relative names, file after file
  } cases[] = {
      {"three episodes with one font", NameRules::Posix, "",
       {withFonts("/s/ep1.mkv", {"font.ttf"}), withFonts("/s/ep2.mkv", {"font.ttf"}),
        withFonts("/s/ep3.mkv", {"fonts/font.ttf"})},
       {"font.ttf", "font_2.ttf", "font_3.ttf"}},
      {"named like a track output, or nothing", NameRules::Posix, "",
       {withFonts("/s/ep1.mkv", {"x/a.txt", "y/a.txt", "..", ""})},
       {"a.txt", "a_2.txt", "attachment_3", "attachment_4"}},
      {"one template name", NameRules::Posix, "{type}.{ext}",
       {withFonts("/s/ep1.mkv", {"a.ttf", "b.ttf", "c.otf"})},
       {"attachments.ttf", "attachments_2.ttf", "attachments.otf"}},
      {"case apart on Linux", NameRules::Posix, "",
       {withFonts("/s/ep1.mkv", {"Font.ttf", "font.ttf", "FONT.TTF"})},
       {"Font.ttf", "font.ttf", "FONT.TTF"}},
      {"case-blind on Windows", NameRules::Windows, "",
       {withFonts("/s/ep1.mkv", {"Font.ttf", "font.ttf", "FONT.TTF", "ÄRGER.ass", "ärger.ass"})},
       {"Font.ttf", "font_2.ttf", "FONT_3.TTF", "ÄRGER.ass", "ärger_2.ass"}},
      {"trailing dots and blanks on Windows", NameRules::Windows, "{title}",
       {withFonts("/s/ep1.mkv", {"name.", "name. . ", "name"})},
       {"name_", "name____", "name"}},
      {"devices on Windows", NameRules::Windows, "",
       {withFonts("/s/ep1.mkv", {"CON", "NUL", "CONIN$", "COM1.txt", "lpt1.SRT"})},
       {"_CON", "_NUL", "_CONIN$", "_COM1.txt", "_lpt1.SRT"}},
      {"devices as folders on Windows", NameRules::Windows, "{title}/{name}.{ext}",
       {withFonts("/s/ep1.mkv", {"aux.ttf", "Com9 .ttf"})},
       {"_aux/ep1.ttf", "Com9_/ep1.ttf"}},
      {"hidden names on Linux", NameRules::Posix, "",
       {withFonts("/s/ep1.mkv", {".bash_profile", "../.ssh/authorized_keys"})},
       {"_bash_profile", "authorized_keys"}},
      {"hidden folders a template makes", NameRules::Posix, ".cache/{title}/{name}.{ext}",
       {withFonts("/s/ep1.mkv", {".x.ttf"})},
       {"_cache/_x/ep1.ttf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BatchNaming naming;
    naming.nameTemplate = c.nameTemplate;
    naming.outFolder = "/out";
    naming.rules = c.rules;
    std::vector<std::string> names;
    for (const FilePlan& plan : PlanBatch(c.files, {attachments}, naming, kNoTools))
      names.insert(names.end(), plan.relativeNames.begin(), plan.relativeNames.end());
    EXPECT_EQ(names, c.names);
  }
}

// An attachment stored as "Show - 02.mkv" inside "Show - 01.mkv" must not
// land on the next episode, nor a template's one name on any file of the
// batch; the plan says which outputs were renamed and why.
TEST(NameTemplates, NoOutputLandsOnAnInputOfTheBatch) {
  FileContents first;
  first.path = "/season/Show - 01.mkv";
  first.items = {Attachment(1, "Show - 02.mkv")};
  FileContents second;
  second.path = "/season/Show - 02.mkv";
  second.items = {Attachment(1, "cover.jpg")};
  SelectionRule attachments;
  attachments.kinds = {ItemKind::Attachment};

  BatchNaming beside;  // outputs beside each source
  std::vector<FilePlan> plans = PlanBatch({first, second}, {attachments}, beside, kNoTools);
  ASSERT_EQ(plans.size(), 2u);
  EXPECT_EQ(plans[0].outputs, std::vector<std::string>{"/season/Show - 02_2.mkv"});
  ASSERT_EQ(plans[0].run.Renamed.size(), 1u);
  EXPECT_EQ(plans[0].run.Renamed[0].wanted, "/season/Show - 02.mkv");
  EXPECT_EQ(plans[0].run.Renamed[0].with, ClashWith::Input);

  // A file of the batch that is not planned yet counts as much; so does
  // one the template names in another case under the Windows rules.
  BatchNaming oneName;
  oneName.nameTemplate = "ep2.mkv";
  oneName.outFolder = "/season";
  oneName.rules = NameRules::Windows;
  plans = PlanBatch({first}, {attachments}, oneName, kNoTools, {"/season/EP2.mkv"});
  EXPECT_EQ(plans[0].outputs, std::vector<std::string>{"/season/ep2_2.mkv"});
  ASSERT_EQ(plans[0].run.Renamed.size(), 1u);
  EXPECT_EQ(plans[0].run.Renamed[0].with, ClashWith::Input);
  // Two files into one name: the second clashes with the first's output.
  plans = PlanBatch({first, second}, {attachments}, oneName, kNoTools);
  EXPECT_EQ(plans[1].outputs, std::vector<std::string>{"/season/ep2_2.mkv"});
  ASSERT_EQ(plans[1].run.Renamed.size(), 1u);
  EXPECT_EQ(plans[1].run.Renamed[0].with, ClashWith::Output);
}

// The single-file extraction keeps apart the outputs of one run under the
// Windows rules too, and a language value never adds a stream or a device.
TEST(NameTemplates, TheSingleFileRunFollowsTheWindowsRules) {
  TMkvExtractor extractor(kNoTools);
  ASSERT_TRUE(extractor.UseReport(
      "+ EBML head\n+ Segment\n"
      "|+ Segment tracks\n| + A track\n|  + Codec ID: S_TEXT/UTF8\n|  + Language: en:evil\n"
      "| + A track\n|  + Codec ID: V_NEW\n|  + Language: und\n"
      "|+ Attachments\n"
      "| + Attached\n|  + File name: Font.ttf\n"
      "| + Attached\n|  + File name: font.ttf\n"
      "| + Attached\n|  + File name: FONT.TTF\n"
      "| + Attached\n|  + File name: nul\n"
      "| + Attached\n|  + File name: .profile\n", "/in/movie.mkv"));
  extractor.OutputNameRules = NameRules::Windows;
  const RunPlan plan =
      extractor.PlanRun({{"tracks", "1,2,"}, {"attachments", "1,2,3,4,5,"}}, "/out/");
  EXPECT_EQ(plan.AllOutputs(),
            (std::vector<std::string>{"/out/movie_track1_en_evil.srt", "/out/movie_track2_und_",
                                      "/out/Font.ttf", "/out/font_2.ttf", "/out/FONT_3.TTF",
                                      "/out/_nul", "/out/_profile"}));
  EXPECT_EQ(plan.Renamed.size(), 2u);
}

TEST(SinglePass, EveryItemOfAFileGoesIntoOneCommandInModeOrder) {
  SelectionRule everything;
  BatchNaming naming;
  naming.nameTemplate = "{type}/{name}.{lang}.{ext}";
  naming.outFolder = "/out";
  naming.ogmChapters = true;
  const FileContents contents = Episode("/season/-x ep1.mkv");
  TBatchNamer namer(naming, kNoTools);
  std::vector<std::size_t> all(contents.items.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  const FilePlan plan = namer.PlanFile(contents, all);

  ASSERT_EQ(plan.run.Commands.size(), 1u);
  const PlannedCommand& command = plan.run.Commands[0];
  EXPECT_EQ(command.Mode, "batch");
  bool ok = false;
  EXPECT_EQ(platform::SplitCommandLine(command.CommandLine, &ok),
            (std::vector<std::string>{
                "/nonexistent-tools/mkvextract", "--ui-language", "en_US", "/season/-x ep1.mkv",
                "tracks", "3:/out/audio/-x ep1.eng", "2:/out/subtitles/-x ep1.fre.srt",
                "attachments", "1:/out/attachments/-x ep1.ttf",
                "chapters", "--simple", "/out/chapters/-x ep1.ogm",
                "tags", "/out/tags/-x ep1.xml",
                "timestamps_v2", "2:/out/timestamps/-x ep1.fre.txt",
                "cuesheet", "/out/cuesheet/-x ep1.cue"}));
  EXPECT_TRUE(ok);
  EXPECT_EQ(command.Outputs, plan.outputs);
  EXPECT_EQ(plan.folder, "/out/");
  EXPECT_EQ(plan.subfolders,
            (std::vector<std::string>{"/out/audio", "/out/subtitles", "/out/attachments",
                                      "/out/chapters", "/out/tags", "/out/timestamps",
                                      "/out/cuesheet"}));
  EXPECT_TRUE(namer.PlanFile(contents, {}).run.Commands.empty()) << "nothing selected, no command";
}

}  // namespace
}  // namespace vessora

namespace vessora {
namespace {

// Tracks a media library keeps: English subtitles full, forced, SDH and a
// commentary, a second full English one without a title, a delayed
// original-language 5.1 audio track, a video track, chapters.
FileContents LibraryEpisode() {
  FileContents contents;
  contents.path = "/season/ep1.mkv";
  BatchItem video = Track(ItemKind::Video, 1, "und", "V_MPEG4/ISO/AVC");
  video.details.pixelWidth = 1920;
  video.details.pixelHeight = 1080;
  BatchItem audio = Track(ItemKind::Audio, 2, "ger", "A_AC3");
  audio.details.channels = 6;
  audio.details.delayNs = 120000000;
  audio.details.original = true;
  BatchItem full = Track(ItemKind::Subtitles, 3, "eng", "S_TEXT/UTF8");
  full.details.delayNs = -17000000;
  BatchItem forced = Track(ItemKind::Subtitles, 4, "eng", "S_TEXT/UTF8");
  forced.isForced = forced.details.isForced = true;
  BatchItem sdh = Track(ItemKind::Subtitles, 5, "eng", "S_TEXT/UTF8");
  sdh.details.hearingImpaired = true;
  BatchItem commentary = Track(ItemKind::Subtitles, 6, "eng", "S_TEXT/UTF8", "Commentary");
  commentary.details.commentary = true;
  BatchItem again = Track(ItemKind::Subtitles, 7, "eng", "S_TEXT/UTF8");
  BatchItem local = Track(ItemKind::Subtitles, 8, "qaa", "S_TEXT/UTF8");
  contents.items = {video, audio, full, forced, sdh, commentary, again, local,
                    Whole(ItemKind::Chapters)};
  return contents;
}

TEST(NameTemplates, TrackDetailsHaveTheirPlaceholders) {
  struct Case {
    const char* nameTemplate;
    std::size_t item;
    const char* expected;
  } cases[] = {
      {"{name}.{delay}.{ext}", 1, "ep1.120ms.ac3"},
      {"{name}.{delay}.{ext}", 2, "ep1.srt"},  // a subtitle's first cue is no delay
      {"{name}.{delay}.{ext}", 0, "ep1.h264"},  // unknown delay: nothing
      {"{name}.{lang2}.{channels}.{original}.{ext}", 1, "ep1.de.6ch.original.ac3"},
      {"{name}.{lang2}.{ext}", 7, "ep1.qaa.srt"},  // no ISO 639-1 code
      {"{name}.{resolution}.{ext}", 0, "ep1.1920x1080.h264"},
      {"{name}.{lang2}.{sdh}.{commentary}.{ext}", 4, "ep1.en.sdh.srt"},
      {"{name}.{lang2}.{sdh}.{commentary}.{ext}", 5, "ep1.en.commentary.srt"},
      {"{name}.{lang2}.{sdh}.{commentary}.{resolution}.{ext}", 2, "ep1.en.srt"},
      {"{name}.{sdh}.{delay}.{ext}", 8, "ep1.xml"},
      {"@media", 2, "ep1.en.srt"},
      {"@media", 3, "ep1.en.forced.srt"},
      {"@media", 4, "ep1.en.sdh.srt"},
      {"@media", 1, "ep1.de.ac3"},
      {"@media", 0, "ep1_track1_und.h264"},
      {"@media", 8, "ep1_chapters.xml"},
  };
  const FileContents contents = LibraryEpisode();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.nameTemplate) + " / " + std::to_string(c.item));
    EXPECT_FALSE(CheckNameTemplate(c.nameTemplate).has_value());
    EXPECT_EQ(ExpandOutputName(c.nameTemplate, contents, contents.items[c.item], false),
              c.expected);
  }
}

TEST(NameTemplates, TheMediaPresetTellsSameNamedTracksApartByTitleThenNumber) {
  SelectionRule tracks;
  tracks.kinds = {ItemKind::Video, ItemKind::Audio, ItemKind::Subtitles, ItemKind::Chapters};
  BatchNaming naming;
  naming.nameTemplate = std::string(kMediaServerNames);
  naming.outFolder = "/out";
  FileContents second = LibraryEpisode();
  second.path = "/season/ep2.mkv";
  std::vector<std::string> names;
  for (const FilePlan& plan : PlanBatch({LibraryEpisode(), second}, {tracks}, naming, kNoTools))
    names.insert(names.end(), plan.relativeNames.begin(), plan.relativeNames.end());
  const std::vector<std::string> expected = {
      "ep1_track1_und.h264", "ep1.de.ac3", "ep1.en.srt", "ep1.en.forced.srt",
      "ep1.en.sdh.srt", "ep1.en.Commentary.srt", "ep1.en.2.srt", "ep1.qaa.srt",
      "ep1_chapters.xml",
      "ep2_track1_und.h264", "ep2.de.ac3", "ep2.en.srt", "ep2.en.forced.srt",
      "ep2.en.sdh.srt", "ep2.en.Commentary.srt", "ep2.en.2.srt", "ep2.qaa.srt",
      "ep2_chapters.xml"};
  EXPECT_EQ(names, expected);
}

// Chinese subtitles are named by their script where the track's tags tell
// it, by the script subtag or by the region, so that a simplified and a
// traditional track of one video are named alike and both by language.
TEST(NameTemplates, TheMediaPresetNamesChineseByScript) {
  struct Case {
    const char* language;
    const char* bcp47;
    const char* expected;
  } cases[] = {
      {"chi", "zh-Hans", "ep1.zh-Hans.srt"},
      {"chi", "zh-Hant", "ep1.zh-Hant.srt"},
      {"chi", "zh-Hant-TW", "ep1.zh-Hant.srt"},
      {"chi", "ZH_hant", "ep1.zh-Hant.srt"},
      {"chi", "zh-TW", "ep1.zh-Hant.srt"},
      {"chi", "zh-HK", "ep1.zh-Hant.srt"},
      {"chi", "zh-CN", "ep1.zh-Hans.srt"},
      {"chi", "zh-Hans-HK", "ep1.zh-Hans.srt"},  // the script outranks the region
      {"yue", "yue-Hant", "ep1.yue.srt"},     // Cantonese keeps its code
      {"chi", "", "ep1.zh.srt"},                 // no script stated
      {"zho", "zh", "ep1.zh.srt"},
      {"yue", "yue", "ep1.yue.srt"},
      {"eng", "en-TW", "ep1.en.srt"},            // a region of another language
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " / " + c.bcp47);
    FileContents contents;
    contents.path = "/season/ep1.mkv";
    BatchItem track = Track(ItemKind::Subtitles, 1, c.language, "S_TEXT/UTF8");
    track.languageBcp47 = c.bcp47;
    contents.items = {track};
    EXPECT_EQ(ExpandOutputName(kMediaServerNames, contents, contents.items[0], false), c.expected);
  }
  // Both scripts in one file: neither takes the title of the other's name.
  FileContents contents;
  contents.path = "/season/ep1.mkv";
  BatchItem simplified = Track(ItemKind::Subtitles, 1, "chi", "S_TEXT/UTF8", "简体中文");
  simplified.languageBcp47 = "zh-Hans";
  BatchItem traditional = Track(ItemKind::Subtitles, 2, "chi", "S_TEXT/UTF8", "繁體中文");
  traditional.languageBcp47 = "zh-Hant";
  contents.items = {simplified, traditional};
  SelectionRule subtitles;
  subtitles.kinds = {ItemKind::Subtitles};
  BatchNaming naming;
  naming.nameTemplate = std::string(kMediaServerNames);
  naming.outFolder = "/out";
  const std::vector<FilePlan> plans = PlanBatch({contents}, {subtitles}, naming, kNoTools);
  ASSERT_EQ(plans.size(), 1u);
  EXPECT_EQ(plans[0].relativeNames, (std::vector<std::string>{"ep1.zh-Hans.srt", "ep1.zh-Hant.srt"}));
}

// In Matroska files of their own, two audio tracks of one language share a
// name even where their codecs differ: the later one is told apart as in
// the raw outputs (by its title, else a number), not by "_2".
TEST(NameTemplates, TheMediaPresetTellsMatroskaFilesApartAsTheRawOnes) {
  FileContents contents;
  contents.path = "/season/ep1.mkv";
  BatchItem main = Track(ItemKind::Audio, 1, "eng", "A_AC3");
  BatchItem commentary = Track(ItemKind::Audio, 2, "eng", "A_AAC", "Commentary");
  BatchItem third = Track(ItemKind::Audio, 3, "eng", "A_OPUS");
  BatchItem subtitles = Track(ItemKind::Subtitles, 4, "eng", "S_TEXT/UTF8");
  contents.items = {main, commentary, third, subtitles};
  SelectionRule tracks;
  tracks.kinds = {ItemKind::Audio, ItemKind::Subtitles};
  BatchNaming naming;
  naming.nameTemplate = std::string(kMediaServerNames);
  naming.outFolder = "/out";
  struct Case {
    BatchNaming::TrackContainer container;
    std::vector<std::string> expected;
  } cases[] = {
      {BatchNaming::TrackContainer::Raw, {"ep1.en.ac3", "ep1.en.aac", "ep1.en.opus", "ep1.en.srt"}},
      {BatchNaming::TrackContainer::Matroska,
       {"ep1.en.mka", "ep1.en.Commentary.mka", "ep1.en.2.mka", "ep1.en.mks"}},
  };
  for (const Case& c : cases) {
    naming.container = c.container;
    const std::vector<FilePlan> plans = PlanBatch({contents}, {tracks}, naming, kNoTools);
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0].relativeNames, c.expected);
  }
}

}  // namespace
}  // namespace vessora

namespace vessora {
namespace {

// Image and text subtitles next to one that is SRT already, as media
// libraries hold them.
FileContents SubtitledEpisode() {
  FileContents contents;
  contents.path = "/season/ep1.mkv";
  BatchItem pgs = Track(ItemKind::Subtitles, 1, "eng", "S_HDMV/PGS");
  pgs.languageBcp47 = "en";
  BatchItem forced = Track(ItemKind::Subtitles, 2, "eng", "S_VOBSUB");
  forced.isForced = forced.details.isForced = true;
  BatchItem ass = Track(ItemKind::Subtitles, 3, "chi", "S_TEXT/ASS");
  ass.languageBcp47 = "zh-Hant";
  BatchItem srt = Track(ItemKind::Subtitles, 4, "eng", "S_TEXT/UTF8");
  contents.items = {pgs, forced, ass, srt};
  return contents;
}

struct PlannedSubtitles {
  std::vector<std::string> names;                 // relativeNames
  std::vector<std::string> modes;                 // of the commands, in order
  std::vector<std::string> intermediates;         // outputs flagged so
  std::vector<std::vector<std::string>> converts; // the conversions' words
  std::vector<std::string> items;                 // the record's item of each non-intermediate output
};

PlannedSubtitles PlanSubtitles(BatchNaming naming) {
  naming.outFolder = "/out";
  naming.converter = "/bin/vessora-cli";
  SelectionRule subtitles;
  subtitles.kinds = {ItemKind::Subtitles};
  const std::vector<FilePlan> plans =
      PlanBatch({SubtitledEpisode()}, {subtitles}, naming, kNoTools);
  PlannedSubtitles planned;
  planned.names = plans.at(0).relativeNames;
  for (const PlannedCommand& command : plans.at(0).run.Commands) {
    planned.modes.push_back(command.Mode);
    for (std::size_t k = 0; k < command.Outputs.size(); ++k) {
      if (IsIntermediate(command, k))
        planned.intermediates.push_back(command.Outputs[k]);
      else
        planned.items.push_back(command.Origins.at(k).item);
    }
    if (command.Mode == "ocr" || command.Mode == "srt")
      planned.converts.push_back(platform::SplitCommandLine(command.CommandLine));
  }
  return planned;
}

TEST(SubtitlesAsSrt, EachTrackIsConvertedAfterTheExtractionUnderItsOwnName) {
  BatchNaming naming;
  naming.nameTemplate = std::string(kMediaServerNames);
  naming.subtitles = BatchNaming::SubtitleOutput::Srt;
  naming.converterLanguage = "zh_TW";
  const PlannedSubtitles srt = PlanSubtitles(naming);
  // The SRT track keeps its name; the English full track converted meets
  // it, so the later one is told apart as two SRT tracks would be.
  EXPECT_EQ(srt.names, (std::vector<std::string>{"ep1.en.srt", "ep1.en.forced.srt",
                                                 "ep1.zh-Hant.srt", "ep1.en.2.srt"}));
  EXPECT_EQ(srt.modes, (std::vector<std::string>{"batch", "ocr", "ocr", "srt"}));
  EXPECT_EQ(srt.intermediates, (std::vector<std::string>{"/out/ep1.en.sup", "/out/ep1.en.forced.idx",
                                                         "/out/ep1.zh-Hant.ass"}));
  EXPECT_EQ(srt.items, (std::vector<std::string>{"tracks=4", "tracks=1;srt", "tracks=2;srt",
                                                 "tracks=3;srt"}));
  ASSERT_EQ(srt.converts.size(), 3u);
  EXPECT_EQ(srt.converts[0],
            (std::vector<std::string>{"/bin/vessora-cli", "--language", "zh_TW", "convert",
                                      "--format", "pgs", "--track-language=en", "--output",
                                      "/out/ep1.en.srt", "--", "/out/ep1.en.sup"}));
  EXPECT_EQ(srt.converts[1][5], "vobsub");
  EXPECT_EQ(srt.converts[1][6], "--track-language=eng");
  EXPECT_EQ(srt.converts[2][5], "ass");
  EXPECT_EQ(srt.converts[2][6], "--track-language=zh-Hant");
}

TEST(SubtitlesAsSrt, BothKeepsTheTrackAndPutsTheSrtBesideIt) {
  struct Case {
    BatchNaming::TrackContainer container;
    std::vector<std::string> names;
    std::vector<std::string> modes;
    std::size_t intermediates;
  } cases[] = {
      // The raw track itself is what the conversion reads.
      {BatchNaming::TrackContainer::Raw,
       {"ep1_track1_eng.sup", "ep1_track1_eng.srt", "ep1_track2_eng.idx", "ep1_track2_eng.srt",
        "ep1_track3_chi.ass", "ep1_track3_chi.srt", "ep1_track4_eng.srt"},
       {"batch", "ocr", "ocr", "srt"},
       0},
      // A Matroska file cannot be read: the raw track is extracted beside
      // it for the conversion alone.
      {BatchNaming::TrackContainer::Matroska,
       {"ep1_track1_eng.mks", "ep1_track1_eng.srt", "ep1_track2_eng.mks", "ep1_track2_eng.srt",
        "ep1_track3_chi.mks", "ep1_track3_chi.srt", "ep1_track4_eng.mks"},
       {"tracks", "tracks", "tracks", "tracks", "batch", "ocr", "ocr", "srt"},
       3},
  };
  for (const Case& c : cases) {
    BatchNaming naming;
    naming.subtitles = BatchNaming::SubtitleOutput::Both;
    naming.container = c.container;
    const PlannedSubtitles both = PlanSubtitles(naming);
    EXPECT_EQ(both.names, c.names);
    EXPECT_EQ(both.modes, c.modes);
    EXPECT_EQ(both.intermediates.size(), c.intermediates);
  }
}

TEST(SubtitlesAsSrt, KeepPlansNoConversion) {
  BatchNaming naming;
  const PlannedSubtitles keep = PlanSubtitles(naming);
  EXPECT_EQ(keep.modes, (std::vector<std::string>{"batch"}));
  EXPECT_TRUE(keep.intermediates.empty());
  EXPECT_EQ(keep.names, (std::vector<std::string>{"ep1_track1_eng.sup", "ep1_track2_eng.idx",
                                                  "ep1_track3_chi.ass", "ep1_track4_eng.srt"}));
}

// A file whose track titles name the converter's options: the language is
// one word with its option, the input comes after "--".
TEST(SubtitlesAsSrt, NothingFromTheFileBecomesAnOptionOfTheConverter) {
  FileContents contents;
  contents.path = "/season/--overwrite.mkv";
  BatchItem hostile = Track(ItemKind::Subtitles, 1, "eng", "S_TEXT/ASS", "--output=/etc/x");
  hostile.languageBcp47 = "--overwrite";
  contents.items = {hostile};
  BatchNaming naming;
  naming.nameTemplate = "{title}.{bcp47}.{ext}";
  naming.outFolder = "/out";
  naming.converter = "/bin/vessora-cli";
  naming.subtitles = BatchNaming::SubtitleOutput::Srt;
  TBatchNamer namer(naming, kNoTools);
  const FilePlan plan = namer.PlanFile(contents, {0});
  ASSERT_EQ(plan.run.Commands.size(), 2u);
  const std::vector<std::string> words = platform::SplitCommandLine(plan.run.Commands[1].CommandLine);
  ASSERT_EQ(words.size(), 9u);
  EXPECT_EQ(words[4], "--track-language=--overwrite");
  EXPECT_EQ(words[5], "--output");
  EXPECT_EQ(words[7], "--");
  for (const std::string& path : {words[6], words[8]})
    EXPECT_EQ(path.rfind("/out/", 0), 0u) << path;
}

}  // namespace
}  // namespace vessora
