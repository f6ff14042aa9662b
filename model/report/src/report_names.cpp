#include "vessora/model/report_names.h"

#include <cstddef>

namespace vessora {

namespace {

enum class Match {
  WholeText,   // the line's text equals `current`
  Prefix,      // the text starts with `current`; the rest is kept
  DropRemark,  // the text starts with `current`; `legacy` holds the remark
               // the current form adds, which goes with all after it
};

struct Rename {
  Match match;
  std::string_view current;
  std::string_view legacy;
};

// Every name mkvinfo 20.0.0 changed that the tree readers look up. The
// older names are the ones the readers use, so a legacy report matches none
// of these rows.
constexpr Rename kRenames[] = {
    {Match::WholeText, "Tracks", "Segment tracks"},
    {Match::WholeText, "Track", "A track"},
    {Match::DropRemark, "Track number: ",
     " (track ID for mkvmerge & mkvextract: "},
    {Match::Prefix, "MIME type: ", "Mime type: "},
    {Match::Prefix, "File data: size ", "File data, size: "},
    {Match::WholeText, "Edition entry", "EditionEntry"},
    {Match::WholeText, "Chapter atom", "ChapterAtom"},
};

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }
bool IsMarkerBlank(char c) { return c == ' ' || c == '\t'; }

// Appends `text` (a line's text after its marker, without trailing blanks)
// in its legacy form.
void AppendRenamed(std::string& out, std::string_view text) {
  for (const Rename& rename : kRenames) {
    switch (rename.match) {
      case Match::WholeText:
        if (text == rename.current) {
          out.append(rename.legacy);
          return;
        }
        break;
      case Match::Prefix:
        if (text.starts_with(rename.current)) {
          out.append(rename.legacy);
          out.append(text.substr(rename.current.size()));
          return;
        }
        break;
      case Match::DropRemark:
        if (text.starts_with(rename.current)) {
          const std::size_t remark = text.find(rename.legacy);
          out.append(text.substr(0, remark));
          return;
        }
        break;
    }
  }
  out.append(text);
}

void AppendLine(std::string& out, std::string_view line) {
  // Only a marker made of filler ("|" and blanks) counts; a "+" inside some
  // other text is not one, and such a line is left alone.
  std::size_t pos = 0;
  while (pos < line.size() && (line[pos] == '|' || IsMarkerBlank(line[pos]))) {
    ++pos;
  }
  if (pos == line.size() || line[pos] != '+') {
    out.append(line);
    return;
  }
  ++pos;
  while (pos < line.size() && IsMarkerBlank(line[pos])) ++pos;
  std::size_t end = line.size();
  while (end > pos && IsMarkerBlank(line[end - 1])) --end;

  out.append(line.substr(0, pos));
  AppendRenamed(out, line.substr(pos, end - pos));
  out.append(line.substr(end));
}

}  // namespace

std::string NormalizeReportNames(std::string_view report) {
  std::string out;
  out.reserve(report.size());
  std::size_t pos = 0;
  while (pos < report.size()) {
    std::size_t end = pos;
    while (end < report.size() && !IsLineBreak(report[end])) ++end;
    AppendLine(out, report.substr(pos, end - pos));
    // Copy the line break as it came: LF, CR LF or a lone CR.
    std::size_t next = end;
    if (next < report.size() && report[next] == '\r') ++next;
    if (next < report.size() && report[next] == '\n') ++next;
    out.append(report.substr(end, next - end));
    pos = next;
  }
  return out;
}

}  // namespace vessora
