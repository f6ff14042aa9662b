#include "vessora/model/segment.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

namespace vessora {

namespace {

// Longest line text a node keeps, in code points.
constexpr int kMaxNameLength = 255;

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// 1-based column of the first "+", 0 when there is none. Columns count code
// points, so a multi-byte character before the marker is one column, as it
// is on screen.
int MarkerColumn(std::string_view line) {
  int column = 0;
  for (char c : line) {
    if (!IsContinuationByte(c)) ++column;
    if (c == '+') return column;
  }
  return 0;
}

// One report line, trimmed and never empty, with its depth worked out once.
struct ReportLine {
  std::string_view text;
  int depth;
};

// Splits at CR, LF and CR LF. Empty lines (and so every extra line break) are
// dropped here because the parser would skip them at every level anyway.
std::vector<ReportLine> SplitLines(std::string_view text) {
  std::vector<ReportLine> lines;
  // Sized up front: growing a table of a million lines step by step costs
  // more than this extra pass.
  lines.reserve(static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(),
                    [](char c) { return c == '\n' || c == '\r'; }) + 1));
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    const std::string_view line = TrimBlanks(text.substr(pos, end - pos));
    if (!line.empty()) lines.push_back({line, MarkerColumn(line)});
    pos = end + 1;
  }
  return lines;
}

}  // namespace

// A child's text is CR plus its deeper lines, each trimmed, so parsing that
// text again yields exactly those lines. Passing the span of lines instead
// keeps the work linear in the report size for any fixed depth.
//
// A child's lines are not always contiguous in the parent's list: lines
// shallower than the parent's block and header lines of the parent's depth
// (its own header, empty headers before it) fall between them. All are at
// most as deep as `floor` (the parent's depth) while the child's depth is
// greater, so the child ignores them as shallower lines; handing it the whole
// range is therefore the same.
struct SegmentBuilder {
  static void Build(TSegment& node, std::span<const ReportLine> lines,
                    int floor) {
    std::size_t first = 0;
    while (first < lines.size() && lines[first].depth <= floor) ++first;
    if (first == lines.size()) return;  // nothing deeper: an empty text

    const int depth = lines[first].depth;
    // At most one child per line at this depth (empty headers open none).
    const auto headers = static_cast<std::size_t>(std::count_if(
        lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end(),
        [depth](const ReportLine& line) { return line.depth == depth; }));
    node.SubSegments.reserve(headers);
    node.Strings.reserve(headers);

    std::string pending;
    std::size_t collectedFrom = first;
    for (std::size_t i = first; i < lines.size(); ++i) {
      // Deeper lines belong to the pending header; shallower ones to nobody.
      if (lines[i].depth != depth) continue;
      if (!pending.empty()) {
        AddChild(node, std::move(pending),
                 lines.subspan(collectedFrom, i - collectedFrom), depth);
        collectedFrom = i + 1;
      }
      // An empty header opens no node; the lines after it stay collected
      // and go to the next header of this depth.
      pending = StripTreeMarker(lines[i].text);
    }
    // The text form appends a copy of the block's first line so that this
    // last header is handed over inside the loop; closing it here is the
    // same.
    if (!pending.empty()) {
      AddChild(node, std::move(pending), lines.subspan(collectedFrom), depth);
    }
  }

  static void AddChild(TSegment& parent, std::string name,
                       std::span<const ReportLine> lines, int floor) {
    auto child = std::make_unique<TSegment>();
    Build(*child, lines, floor);
    parent.AddSegment(std::move(name), std::move(child));
  }
};

TSegment::TSegment() = default;

TSegment::TSegment(std::string_view text) { ParseFromText(text); }

TSegment::~TSegment() = default;
TSegment::TSegment(TSegment&&) noexcept = default;
TSegment& TSegment::operator=(TSegment&&) noexcept = default;

void TSegment::Clear() {
  Strings.clear();
  SubSegments.clear();
}

int TSegment::Count() const { return static_cast<int>(SubSegments.size()); }

bool TSegment::ParseFromText(std::string_view text) {
  Clear();
  const std::string_view trimmed = TrimBlanks(text);
  if (trimmed.empty()) return false;
  const std::vector<ReportLine> lines = SplitLines(trimmed);
  SegmentBuilder::Build(*this, lines, -1);
  return true;
}

TSegment* TSegment::Get(int index) const {
  return SubSegments[static_cast<std::size_t>(index)].get();
}

TSegment* TSegment::Get(std::string_view name) const {
  for (const auto& child : SubSegments) {
    if (SameTextAsciiFold(child->Name, name)) return child.get();
  }
  return nullptr;
}

std::string TSegment::GetValue(std::string_view name) const {
  for (const std::string& entry : Strings) {
    const std::size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    if (SameTextAsciiFold(std::string_view(entry).substr(0, eq), name)) {
      return entry.substr(eq + 1);
    }
  }
  return {};
}

TSegment& TSegment::AddChild(std::string name) {
  AddSegment(std::move(name), std::make_unique<TSegment>());
  return *SubSegments.back();
}

void TSegment::AddSegment(std::string name, std::unique_ptr<TSegment> child) {
  // Only the first ": " separates name and value; a value such as a title
  // may hold ": " itself and must stay whole.
  std::string entry;
  const std::size_t sep = name.find(": ");
  if (sep == std::string::npos) {
    entry = name;
  } else {
    entry.reserve(name.size() - 1);
    entry.append(name, 0, sep).append(1, '=').append(name, sep + 2);
  }
  child->Name = std::move(name);
  SubSegments.push_back(std::move(child));
  Strings.push_back(std::move(entry));
}

TMkvInfo::TMkvInfo() { Name = "root"; }

TSegment* TMkvInfo::Head() const { return Count() >= 1 ? Get(0) : nullptr; }

TSegment* TMkvInfo::Segments() const {
  return Count() >= 2 ? Get(1) : nullptr;
}

std::string StripTreeMarker(std::string_view line) {
  const std::size_t plus = line.find('+');
  const std::size_t start = plus == std::string_view::npos ? 0 : plus + 1;
  // The cut comes before trimming, so leading blanks count towards the limit.
  int count = 0;
  std::size_t end = start;
  for (; end < line.size(); ++end) {
    if (IsContinuationByte(line[end])) continue;
    if (count == kMaxNameLength) break;
    ++count;
  }
  return std::string(TrimBlanks(line.substr(start, end - start)));
}

std::string_view TrimBlanks(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

bool SameTextAsciiFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

}  // namespace vessora
