#include "vessora/model/srt.h"

#include <cstdio>

namespace vessora::subtitles {

std::string FormatSrtTime(std::int64_t ms) {
  if (ms < 0) ms = 0;
  const std::int64_t hours = ms / 3600000, minutes = ms / 60000 % 60, seconds = ms / 1000 % 60,
                     millis = ms % 1000;
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld,%03lld", static_cast<long long>(hours),
                static_cast<long long>(minutes), static_cast<long long>(seconds),
                static_cast<long long>(millis));
  return text;
}

namespace {

// The text as SRT may hold it: "\r\n" and "\r" become "\n", and a blank line
// inside (which a reader takes for the end of the cue) goes.
std::string CueBody(const std::string& text) {
  std::string lines;
  std::string line;
  auto endLine = [&] {
    if (line.find_first_not_of(" \t") != std::string::npos) {
      if (!lines.empty()) lines += '\n';
      lines += line;
    }
    line.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endLine();
    } else {
      line += c;
    }
  }
  endLine();
  return lines;
}

}  // namespace

std::string SrtDocument(const std::vector<Cue>& cues) {
  std::string document;
  int number = 0;
  for (const Cue& cue : cues) {
    if (cue.endMs <= cue.startMs) continue;
    const std::string body = CueBody(cue.text);
    if (body.empty()) continue;
    document += std::to_string(++number);
    document += '\n';
    document += FormatSrtTime(cue.startMs);
    document += " --> ";
    document += FormatSrtTime(cue.endMs);
    document += '\n';
    document += body;
    document += "\n\n";
  }
  return document;
}

}  // namespace vessora::subtitles
