#include "scorer.h"

#include <algorithm>
#include <cstdlib>

namespace vessora::subtitles::testset {

std::u32string CodePoints(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < n && i + static_cast<std::size_t>(k) < s.size(); ++k)
      cp = cp << 6 | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    out += cp;
    i += static_cast<std::size_t>(n);
  }
  return out;
}

std::string PlainText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i);
      if (close != std::string::npos && close - i <= 3) {
        i = close;
        continue;
      }
    }
    if (text.compare(i, 2, "{\\") == 0) {
      const std::size_t close = text.find('}', i);
      if (close != std::string::npos) {
        i = close;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::size_t Levenshtein(const std::u32string& a, const std::u32string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

bool Italic(const std::string& line) { return line.find("<i>") != std::string::npos; }
bool Top(const std::string& text) { return text.rfind("{\\an8}", 0) == 0; }

}  // namespace

double Score::ItalicPrecision() const {
  return italicTruePos + italicFalsePos ? double(italicTruePos) / (italicTruePos + italicFalsePos) : 1;
}
double Score::ItalicRecall() const {
  return italicTruePos + italicFalseNeg ? double(italicTruePos) / (italicTruePos + italicFalseNeg) : 1;
}
double Score::ItalicF1() const {
  const double p = ItalicPrecision(), r = ItalicRecall();
  return p + r > 0 ? 2 * p * r / (p + r) : 0;
}

Score ScoreCues(const std::vector<TruthCue>& truth, const std::vector<Cue>& found) {
  Score s;
  s.truthCues = static_cast<int>(truth.size());
  std::vector<bool> used(found.size(), false);
  long long timingSum = 0;
  int matched = 0;
  for (const TruthCue& t : truth) {
    const bool top = Top(t.text);
    if (top) ++s.topTruth;
    // The recognised cue that overlaps this one most.
    std::int64_t best = 0;
    std::size_t bestIndex = found.size();
    for (std::size_t k = 0; k < found.size(); ++k) {
      const std::int64_t overlap =
          std::min(t.endMs, found[k].endMs) - std::max(t.startMs, found[k].startMs);
      if (overlap > best && !used[k]) {
        best = overlap;
        bestIndex = k;
      }
    }
    const std::u32string truthText = CodePoints(PlainText(t.text));
    s.truthChars += static_cast<long long>(truthText.size());
    if (bestIndex == found.size()) {
      s.charErrors += static_cast<long long>(truthText.size());
      s.mistakes.push_back(t.text + " | (missing)");
      continue;
    }
    used[bestIndex] = true;
    const Cue& f = found[bestIndex];
    ++s.foundCues;
    ++matched;
    const long long timing = std::max(std::llabs(f.startMs - t.startMs), std::llabs(f.endMs - t.endMs));
    s.maxTimingErrorMs = std::max(s.maxTimingErrorMs, timing);
    timingSum += timing;
    const std::size_t errors = Levenshtein(truthText, CodePoints(PlainText(f.text)));
    s.charErrors += static_cast<long long>(errors);
    if (errors) s.mistakes.push_back(t.text + " | " + f.text);
    if (Top(f.text)) (top ? s.topFound : s.topFalse)++;
    const std::vector<std::string> tl = Lines(t.text), fl = Lines(f.text);
    for (std::size_t k = 0; k < std::max(tl.size(), fl.size()); ++k) {
      const bool ti = k < tl.size() && Italic(tl[k]), fi = k < fl.size() && Italic(fl[k]);
      if (ti && fi) ++s.italicTruePos;
      else if (fi) ++s.italicFalsePos;
      else if (ti) ++s.italicFalseNeg;
    }
  }
  for (bool u : used)
    if (!u) ++s.extraCues;
  s.meanTimingErrorMs = matched ? double(timingSum) / matched : 0;
  return s;
}

}  // namespace vessora::subtitles::testset
