#include "subtitle_set.h"

#include <fstream>
#include <sstream>

namespace vessora::subtitles::testset {

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"en-pgs", "eng", "en.txt", false},
      {"en-vobsub", "eng", "en.txt", true},
      {"zh-hans-pgs", "zh-Hans", "zh-Hans.txt", false},
      {"zh-hant-pgs", "zh-Hant", "zh-Hant.txt", false},
      {"ja-pgs", "jpn", "ja.txt", false},
  };
  return cases;
}

bool WriteTruth(const std::string& path, const std::vector<TruthCue>& cues) {
  std::ofstream out(path, std::ios::binary);
  for (const TruthCue& c : cues) {
    std::string text;
    for (char ch : c.text) text += ch == '\n' ? std::string("\\n") : std::string(1, ch);
    out << c.startMs << '\t' << c.endMs << '\t' << text << '\n';
  }
  return static_cast<bool>(out);
}

std::vector<TruthCue> ReadTruth(const std::string& path) {
  std::vector<TruthCue> cues;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    TruthCue c;
    std::string start, end, text;
    if (!std::getline(fields, start, '\t') || !std::getline(fields, end, '\t')) continue;
    std::getline(fields, text);
    c.startMs = std::stoll(start);
    c.endMs = std::stoll(end);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
        c.text += '\n';
        ++i;
      } else {
        c.text += text[i];
      }
    }
    cues.push_back(std::move(c));
  }
  return cues;
}

}  // namespace vessora::subtitles::testset
