#pragma once

// How close recognised cues come to the truth: matched by time overlap,
// then compared by text (character error rate: Levenshtein distance over
// the cue text without tags, in Unicode code points, divided by the length
// of the truth), italics (per line) and top position ({\an8}).

#include <string>
#include <vector>

#include "subtitle_set.h"
#include "vessora/model/srt.h"

namespace vessora::subtitles::testset {

struct Score {
  int truthCues = 0;
  int foundCues = 0;          // truth cues that a recognised cue overlaps
  int extraCues = 0;          // recognised cues that overlap no truth cue
  long long maxTimingErrorMs = 0;  // the largest start or end difference of a match
  double meanTimingErrorMs = 0;
  long long charErrors = 0;
  long long truthChars = 0;
  double Cer() const { return truthChars ? double(charErrors) / double(truthChars) : 0; }
  double Recall() const { return truthCues ? double(foundCues) / truthCues : 1; }
  int italicTruePos = 0, italicFalsePos = 0, italicFalseNeg = 0;  // over lines
  double ItalicPrecision() const;
  double ItalicRecall() const;
  double ItalicF1() const;
  int topTruth = 0, topFound = 0, topFalse = 0;  // cues marked {\an8}
  std::vector<std::string> mistakes;  // "truth | read" of cues with errors
};

Score ScoreCues(const std::vector<TruthCue>& truth, const std::vector<Cue>& found);

// Code points of UTF-8 text; the plain text of an SRT cue (tags removed).
std::u32string CodePoints(const std::string& text);
std::string PlainText(const std::string& text);
std::size_t Levenshtein(const std::u32string& a, const std::u32string& b);

}  // namespace vessora::subtitles::testset
