#pragma once

// The test set of image subtitles with known text: cues rendered from the
// sentences in sentences/ with Debian's fonts, encoded as PGS by our own
// encoder, and the truth kept beside them. Shared by the set maker, the
// tests and the benchmark.

#include <cstdint>
#include <string>
#include <vector>

namespace vessora::subtitles::testset {

// One cue as it should come out: SRT text ("{\an8}" first for a caption at
// the top, "<i>...</i>" around each italic line, "\n" between lines).
struct TruthCue {
  std::int64_t startMs = 0;
  std::int64_t endMs = 0;
  std::string text;
};

// The cases of the set: the name is also the file stem.
struct Case {
  std::string name;      // "en-pgs"
  std::string language;  // the track's language as mkvmerge is given it
  std::string sentences; // file in sentences/ ("en.txt")
  bool vobsub = false;
};
const std::vector<Case>& Cases();

// Writes `dir`/`name`.tsv with the cues (start, end, text with "\n" as
// "\\n"), and reads it back.
bool WriteTruth(const std::string& path, const std::vector<TruthCue>& cues);
std::vector<TruthCue> ReadTruth(const std::string& path);

}  // namespace vessora::subtitles::testset
