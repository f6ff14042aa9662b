// OCR of the test set: every cue found at the stream's exact times, the
// text close to the truth, italics, top captions; the language choice and
// the result codes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scorer.h"
#include "subtitle_set.h"
#include "vessora/model/image_subtitles.h"

namespace vessora::subtitles {
namespace {

struct SetCase {
  const char* name;
  const char* language;  // as the track names it
  double maxCer;         // loose: a regression, not the aim
  bool vobsub = false;
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class OcrSet : public testing::TestWithParam<SetCase> {};

TEST_P(OcrSet, FindsEveryCueAtItsTimesWithFewErrors) {
  const SetCase& c = GetParam();
  const std::string tessLanguage = TesseractLanguage(c.language);
  if (!std::filesystem::exists(FindTessdata("") + "/" + tessLanguage + ".traineddata"))
    GTEST_SKIP() << "no language data: install " << TesseractPackage(tessLanguage);
  const std::string stem = std::string(VESSORA_SUBTITLE_SET_DIR) + "/" + c.name;
  OcrOptions options;
  options.language = c.language;
  options.workers = 1;
  int lastPercent = -1;
  bool decreasing = false;
  options.progress = [&](int percent) {
    if (percent < lastPercent) decreasing = true;
    lastPercent = percent;
  };
  const OcrResult result =
      c.vobsub ? RecogniseImageSubtitles(stem + ".idx", ImageFormat::VobSub, options)
               : RecogniseImageSubtitles(stem + ".sup", ImageFormat::Pgs, options);
  ASSERT_EQ(result.code, OcrResult::Code::Converted);
  EXPECT_EQ(lastPercent, 100);
  EXPECT_FALSE(decreasing);
  const std::vector<testset::TruthCue> truth = testset::ReadTruth(stem + ".tsv");
  const testset::Score score = testset::ScoreCues(truth, result.cues);
  for (const std::string& m : score.mistakes) std::cout << "  " << m << "\n";
  std::cout << c.name << ": CER " << score.Cer() * 100 << " %, italic F1 " << score.ItalicF1()
            << ", top " << score.topFound << "/" << score.topTruth << "\n";
  EXPECT_EQ(score.foundCues, score.truthCues);
  EXPECT_EQ(score.extraCues, 0);
  EXPECT_EQ(score.maxTimingErrorMs, 0);
  EXPECT_LT(score.Cer(), c.maxCer);
  EXPECT_GE(score.ItalicF1(), 0.8);
  EXPECT_EQ(score.topFound, score.topTruth);
  EXPECT_EQ(score.topFalse, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, OcrSet,
                         testing::Values(SetCase{"en-pgs", "eng", 0.02},
                                         SetCase{"en-vobsub", "eng", 0.02, true},
                                         SetCase{"zh-hans-pgs", "zh-Hans", 0.05},
                                         SetCase{"zh-hant-pgs", "zh-Hant", 0.05},
                                         SetCase{"ja-pgs", "jpn", 0.08}),
                         [](const testing::TestParamInfo<SetCase>& param) {
                           std::string n = param.param.name;
                           for (char& ch : n)
                             if (ch == '-') ch = '_';
                           return n;
                         });

TEST(OcrLanguage, TrackLanguagesNameTheirTesseractData) {
  const std::pair<const char*, const char*> table[] = {
      {"eng", "eng"},         {"en", "eng"},          {"", "eng"},          {"und", "eng"},
      {"chi", "chi_sim"},     {"zho", "chi_sim"},     {"zh-Hans", "chi_sim"}, {"zh-CN", "chi_sim"},
      {"zh-Hant", "chi_tra"}, {"zh-TW", "chi_tra"},   {"zh-HK", "chi_tra"}, {"zh_hant_tw", "chi_tra"},
      {"yue", "chi_tra"},     {"jpn", "jpn"},         {"ja", "jpn"},        {"kor", "kor"},
      {"fre", "fra"},         {"fr-CA", "fra"},       {"ger", "deu"},       {"spa", "spa"},
      {"xx-nonsense", "eng"},
  };
  for (const auto& [track, tess] : table) EXPECT_EQ(TesseractLanguage(track), tess) << track;
  EXPECT_EQ(TesseractPackage("chi_tra"), "tesseract-ocr-chi-tra");
  EXPECT_EQ(TesseractPackage("eng"), "tesseract-ocr-eng");
}

TEST(OcrResultCodes, MissingDataUnreadableFilesAndStopsAreTold) {
  const std::string stem = std::string(VESSORA_SUBTITLE_SET_DIR) + "/en-pgs";
  const std::string empty = testing::TempDir() + "/empty_tessdata";
  std::filesystem::create_directories(empty);
  OcrOptions options;
  options.language = "zh-TW";
  options.tessdata = empty;
  OcrResult r = RecogniseImageSubtitles(stem + ".sup", ImageFormat::Pgs, options);
  EXPECT_EQ(r.code, OcrResult::Code::NoLanguageData);
  EXPECT_EQ(r.detail, "tesseract-ocr-chi-tra");
  EXPECT_EQ(r.file, "chi_tra.traineddata");

  // A tessdata folder beside the program comes first.
  const std::string program = testing::TempDir() + "/program";
  std::filesystem::create_directories(program + "/tessdata");
  EXPECT_EQ(FindTessdata(program), program + "/tessdata");

  options = OcrOptions{};
  options.language = "eng";
  const std::string garbage = testing::TempDir() + "/garbage.sup";
  std::ofstream(garbage) << "this is no subtitle stream";
  EXPECT_EQ(RecogniseImageSubtitles(garbage, ImageFormat::Pgs, options).code,
            OcrResult::Code::Unreadable);
  r = RecogniseImageSubtitles(testing::TempDir() + "/missing.sup", ImageFormat::Pgs, options);
  EXPECT_EQ(r.code, OcrResult::Code::Unreadable);
  EXPECT_EQ(r.detail, testing::TempDir() + "/missing.sup");

  std::stop_source stop;
  stop.request_stop();
  options.stop = stop.get_token();
  r = RecogniseImageSubtitles(stem + ".sup", ImageFormat::Pgs, options);
  EXPECT_EQ(r.code, OcrResult::Code::Stopped);
  EXPECT_TRUE(r.cues.empty());
}

// A stop asked for during the run ends it before the last image.
TEST(OcrWorkers, AStopDuringTheRunEndsIt) {
  const std::string stem = std::string(VESSORA_SUBTITLE_SET_DIR) + "/en-pgs";
  std::stop_source stop;
  OcrOptions options;
  options.language = "eng";
  options.workers = 1;
  options.stop = stop.get_token();
  int reports = 0;
  options.progress = [&](int) {
    ++reports;
    stop.request_stop();
  };
  const OcrResult r = RecogniseImageSubtitles(stem + ".sup", ImageFormat::Pgs, options);
  EXPECT_EQ(r.code, OcrResult::Code::Stopped);
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(r.cues.empty());
}

// A pause holds every worker; the run ends once it is lifted.
TEST(OcrWorkers, PauseHoldsTheWorkersUntilLifted) {
  const std::string stem = std::string(VESSORA_SUBTITLE_SET_DIR) + "/en-pgs";
  std::atomic<bool> paused{true};
  std::atomic<int> asked{0};
  std::atomic<int> progressWhilePaused{0};
  OcrOptions options;
  options.language = "eng";
  options.workers = 2;
  options.paused = [&] {
    // Lifted after the workers have asked a good number of times.
    if (++asked > 20) paused = false;
    return paused.load();
  };
  options.progress = [&](int) {
    if (paused) ++progressWhilePaused;
  };
  const OcrResult r = RecogniseImageSubtitles(stem + ".sup", ImageFormat::Pgs, options);
  EXPECT_EQ(r.code, OcrResult::Code::Converted);
  EXPECT_EQ(progressWhilePaused, 0);
  EXPECT_GT(asked, 20);
  EXPECT_FALSE(r.cues.empty());
}

}  // namespace
}  // namespace vessora::subtitles
