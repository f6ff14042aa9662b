#include "vessora/model/text_subtitles.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "vessora/platform/files.h"
#include "vessora/platform/system.h"

namespace vessora::subtitles {

namespace {

// ---------------------------------------------------------------------------
// The common ground: events as styled lines, and the cues they make.

struct Attributes {
  bool italic = false;
  bool bold = false;
  bool underline = false;
  bool operator==(const Attributes&) const = default;
};

// One line of an event, written out with SRT's tags as the text goes. Tags
// are opened lazily (only when text follows), so an attribute switched on
// and off around nothing leaves no empty <i></i>; they are kept in a stack
// so that closing one closes those opened inside it first and reopens them.
class LineWriter {
 public:
  void Text(std::string_view text, const Attributes& wanted) {
    // Spaces open no tags: they wait for the next text and go between the
    // tags that close and those that open ("<b>a</b> <u>b</u>"), never at
    // the line's start or end, so that "<i> </i>" never appears.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
      if (!line_.empty()) spaces_ += text;
      return;
    }
    if (!line_.empty()) spaces_ += text.substr(0, first);
    const auto last = text.find_last_not_of(' ');
    Close(wanted);
    line_ += spaces_;
    Open(wanted);
    line_ += text.substr(first, last - first + 1);
    spaces_ = text.substr(last + 1);
  }
  // The finished line, its tags closed.
  std::string Finish() {
    Close(Attributes{});
    return line_;
  }

 private:
  static bool Wanted(char tag, const Attributes& a) {
    return tag == 'i' ? a.italic : tag == 'b' ? a.bold : a.underline;
  }
  void Close(const Attributes& wanted) {
    // Close from the top down to (and including) the lowest unwanted tag.
    std::size_t keep = open_.size();
    for (std::size_t k = 0; k < open_.size(); ++k) {
      if (!Wanted(open_[k], wanted)) {
        keep = k;
        break;
      }
    }
    while (open_.size() > keep) {
      line_ += "</";
      line_ += open_.back();
      line_ += '>';
      open_.pop_back();
    }
  }
  void Open(const Attributes& wanted) {
    for (char tag : {'b', 'i', 'u'}) {
      if (Wanted(tag, wanted) && std::find(open_.begin(), open_.end(), tag) == open_.end()) {
        line_ += '<';
        line_ += tag;
        line_ += '>';
        open_.push_back(tag);
      }
    }
  }
  std::string line_;
  std::string spaces_;
  std::string open_;  // the open tags, outermost first
};

// An event as a player shows it: its time, where, and its finished lines.
struct Event {
  std::int64_t startMs = 0;
  std::int64_t endMs = 0;
  int layer = 0;
  std::size_t order = 0;  // its place in the file
  int alignment = 2;      // numeric keypad position, 2 = bottom centre
  std::vector<std::string> lines;
  std::string Joined() const {
    std::string all;
    for (const auto& l : lines) {
      if (!all.empty()) all += '\n';
      all += l;
    }
    return all;
  }
};

// The events as cues: per position, time split where the shown set of
// lines changes (the header says why).
std::vector<Cue> MakeCues(std::vector<Event> events) {
  std::erase_if(events, [](const Event& e) { return e.endMs <= e.startMs || e.lines.empty(); });
  std::map<int, std::vector<const Event*>> byPosition;
  for (const auto& e : events) byPosition[e.alignment].push_back(&e);

  std::vector<std::pair<Cue, int>> cues;  // with its position, for ordering
  for (auto& [alignment, group] : byPosition) {
    std::stable_sort(group.begin(), group.end(), [](const Event* a, const Event* b) {
      if (a->startMs != b->startMs) return a->startMs < b->startMs;
      if (a->layer != b->layer) return a->layer < b->layer;
      return a->order < b->order;
    });
    std::vector<std::int64_t> bounds;
    for (const Event* e : group) {
      bounds.push_back(e->startMs);
      bounds.push_back(e->endMs);
    }
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());

    const std::string prefix =
        alignment == 2 ? std::string() : "{\\an" + std::to_string(alignment) + "}";
    std::vector<const Event*> shown;  // in the group's order
    std::size_t next = 0;
    std::vector<Cue> groupCues;
    for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
      const std::int64_t from = bounds[k], to = bounds[k + 1];
      std::erase_if(shown, [&](const Event* e) { return e->endMs <= from; });
      while (next < group.size() && group[next]->startMs <= from) shown.push_back(group[next++]);
      if (shown.empty()) continue;
      std::string text;
      std::vector<std::pair<std::string, int>> drawn;  // whole text and layer
      for (const Event* e : shown) {
        const std::string whole = e->Joined();
        const bool copy = std::any_of(drawn.begin(), drawn.end(), [&](const auto& d) {
          return d.first == whole && d.second != e->layer;
        });
        if (copy) continue;
        drawn.emplace_back(whole, e->layer);
        if (!text.empty()) text += '\n';
        text += whole;
      }
      if (!groupCues.empty() && groupCues.back().endMs == from &&
          groupCues.back().text == prefix + text) {
        groupCues.back().endMs = to;
      } else {
        groupCues.push_back({from, to, prefix + text});
      }
    }
    for (auto& c : groupCues) cues.emplace_back(std::move(c), alignment);
  }
  // Time order; at the same start, bottom positions before the others.
  std::stable_sort(cues.begin(), cues.end(), [](const auto& a, const auto& b) {
    if (a.first.startMs != b.first.startMs) return a.first.startMs < b.first.startMs;
    return (a.second == 2 ? 0 : a.second) < (b.second == 2 ? 0 : b.second);
  });
  std::vector<Cue> result;
  result.reserve(cues.size());
  for (auto& c : cues) result.push_back(std::move(c.first));
  return result;
}

// ---------------------------------------------------------------------------
// Text helpers.

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t k = 0; k < prefix.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(s[k])) !=
        std::tolower(static_cast<unsigned char>(prefix[k])))
      return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text's lines, without a byte order mark, for "\n", "\r\n" and "\r".
std::vector<std::string_view> SplitLines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\n' || text[k] == '\r') {
      lines.push_back(text.substr(start, k - start));
      if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
      start = k + 1;
    }
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// A non-negative integer of at most nine digits at the start of `s`,
// consumed; nullopt when there is none.
std::optional<std::int64_t> TakeNumber(std::string_view& s) {
  std::size_t k = 0;
  std::int64_t value = 0;
  while (k < s.size() && IsDigit(s[k]) && k < 9) value = value * 10 + (s[k++] - '0');
  if (k == 0) return std::nullopt;
  s.remove_prefix(k);
  return value;
}

// "[[h:]m:]s[.fraction]" in milliseconds (the fraction's first three
// digits count; "5" is 500 ms, "05" 50 ms), with `fractionSeparators`
// naming the characters that may end the seconds; nullopt when malformed.
std::optional<std::int64_t> ParseClock(std::string_view s, std::string_view fractionSeparators) {
  s = TrimView(s);
  std::vector<std::int64_t> parts;
  for (;;) {
    auto n = TakeNumber(s);
    if (!n) return std::nullopt;
    parts.push_back(*n);
    if (!s.empty() && s.front() == ':' && parts.size() < 3) {
      s.remove_prefix(1);
      continue;
    }
    break;
  }
  std::int64_t ms = 0;
  for (auto p : parts) ms = ms * 60 + p;
  ms *= 1000;
  if (!s.empty() && fractionSeparators.find(s.front()) != std::string_view::npos) {
    s.remove_prefix(1);
    int digits = 0;
    std::int64_t fraction = 0;
    while (!s.empty() && IsDigit(s.front())) {
      if (digits < 3) {
        fraction = fraction * 10 + (s.front() - '0');
        ++digits;
      }
      s.remove_prefix(1);
    }
    if (digits == 0) return std::nullopt;
    while (digits++ < 3) fraction *= 10;
    ms += fraction;
  }
  if (!s.empty()) return std::nullopt;
  return ms;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// ---------------------------------------------------------------------------
// ASS and SSA.

struct Style {
  Attributes attributes;
  int alignment = 2;
};

// A legacy (SSA) alignment as a keypad one: 1-3 bottom, +4 top, +8 middle;
// 0 when it is none.
int KeypadFromLegacy(std::int64_t a) {
  const int horizontal = static_cast<int>(a & 3);
  if (horizontal == 0 || a > 11) return 0;
  if (a & 4) return horizontal + 6;
  if (a & 8) return horizontal + 3;
  return horizontal;
}

// A Bold field or \b value: -1 and 1 are bold, 0 is not, anything else is a
// font weight, bold from 700 (the weight Windows and fontconfig call bold).
bool BoldFromValue(std::int64_t v) { return v == 1 || v == -1 || v >= 700; }

std::optional<std::int64_t> ParseInt(std::string_view s) {
  s = TrimView(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  auto n = TakeNumber(s);
  if (!n || !s.empty()) return std::nullopt;
  return negative ? -*n : *n;
}

// The fields of a "Key: a, b, c" line by the section's Format; the last
// field takes the rest of the line, commas and all.
std::vector<std::string_view> SplitFields(std::string_view value, std::size_t count) {
  std::vector<std::string_view> fields;
  while (fields.size() + 1 < count) {
    const auto comma = value.find(',');
    if (comma == std::string_view::npos) break;
    fields.push_back(TrimView(value.substr(0, comma)));
    value.remove_prefix(comma + 1);
  }
  // The text keeps its spaces except the one after the comma.
  if (fields.size() + 1 == count) {
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    fields.push_back(value);
  } else {
    fields.push_back(TrimView(value));
  }
  return fields;
}

std::vector<std::string> ParseFormat(std::string_view value) {
  std::vector<std::string> names;
  while (true) {
    const auto comma = value.find(',');
    std::string name(TrimView(value.substr(0, comma)));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    names.push_back(name);
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return names;
}

int FieldIndex(const std::vector<std::string>& format, std::string_view name) {
  for (std::size_t k = 0; k < format.size(); ++k)
    if (format[k] == name) return static_cast<int>(k);
  return -1;
}

std::string_view Field(const std::vector<std::string_view>& fields, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= fields.size()) return {};
  return fields[static_cast<std::size_t>(index)];
}

// A style name as both ASS renderers match it: a leading '*' ignored.
std::string StyleKey(std::string_view name) {
  name = TrimView(name);
  while (!name.empty() && name.front() == '*') name.remove_prefix(1);
  return std::string(name);
}

// The text of one event as lines, its override tags applied.
struct AssText {
  std::vector<std::string> lines;
  int alignment = 0;  // from the first \an or \a tag; 0 when none
};

AssText RenderAssText(std::string_view text, const Style& style,
                      const std::map<std::string, Style>& styles) {
  AssText out;
  Attributes current = style.attributes;
  bool drawing = false;
  LineWriter line;
  std::string pending;  // text with `current`, not yet handed to the line
  auto flush = [&] {
    line.Text(pending, current);
    pending.clear();
  };
  auto endLine = [&] {
    flush();
    out.lines.push_back(line.Finish());
    line = LineWriter();
  };

  std::size_t k = 0;
  while (k < text.size()) {
    const char c = text[k];
    if (c == '{') {
      const auto close = text.find('}', k + 1);
      if (close == std::string_view::npos) {  // no block: shown as it is
        if (!drawing) pending += text.substr(k);
        break;
      }
      flush();
      std::string_view block = text.substr(k + 1, close - k - 1);
      k = close + 1;
      // Tags: "\name" then an argument up to the next backslash, or a
      // parenthesised one (which may hold backslashes, as \t does).
      std::size_t p = block.find('\\');
      while (p != std::string_view::npos && p < block.size()) {
        ++p;
        std::size_t nameEnd = p;
        while (nameEnd < block.size() && std::isalpha(static_cast<unsigned char>(block[nameEnd])))
          ++nameEnd;
        const std::string_view name = block.substr(p, nameEnd - p);
        std::size_t argEnd = nameEnd;
        if (argEnd < block.size() && block[argEnd] == '(') {
          int depth = 0;
          for (; argEnd < block.size(); ++argEnd) {
            if (block[argEnd] == '(') ++depth;
            if (block[argEnd] == ')' && --depth == 0) {
              ++argEnd;
              break;
            }
          }
        } else {
          while (argEnd < block.size() && block[argEnd] != '\\') ++argEnd;
        }
        const std::string_view arg = TrimView(block.substr(nameEnd, argEnd - nameEnd));
        const auto value = ParseInt(arg);
        if (name == "i") {
          current.italic = value ? *value != 0 : style.attributes.italic;
        } else if (name == "b") {
          current.bold = value ? BoldFromValue(*value) : style.attributes.bold;
        } else if (name == "u") {
          current.underline = value ? *value != 0 : style.attributes.underline;
        } else if (!name.empty() && name.front() == 'r') {
          // \r resets to the event's style, \rName to that style (its
          // letters are read as part of the name).
          const std::string other = StyleKey(block.substr(p + 1, argEnd - p - 1));
          const auto found = styles.find(other);
          current = other.empty() || found == styles.end() ? style.attributes
                                                           : found->second.attributes;
        } else if (name == "an" && value && *value >= 1 && *value <= 9) {
          if (out.alignment == 0) out.alignment = static_cast<int>(*value);
        } else if (name == "a" && value) {
          if (out.alignment == 0) out.alignment = KeypadFromLegacy(*value);
        } else if (name == "p" && value) {
          drawing = *value > 0;
        }
        p = block.find('\\', argEnd);
      }
      continue;
    }
    if (drawing) {
      ++k;
      continue;
    }
    if (c == '\\' && k + 1 < text.size()) {
      const char e = text[k + 1];
      if (e == 'N' || e == 'n') {
        endLine();
        k += 2;
        continue;
      }
      if (e == 'h') {
        pending += ' ';
        k += 2;
        continue;
      }
    }
    pending += c;
    ++k;
  }
  endLine();
  std::erase_if(out.lines, [](const std::string& l) { return l.empty(); });
  return out;
}

TextResult ConvertAss(std::string_view text, bool ssa) {
  enum class Section { None, Info, Styles, Events, Other };
  Section section = Section::None;
  bool sawScript = false;
  std::vector<std::string> styleFormat, eventFormat;
  std::map<std::string, Style> styles;
  std::optional<Style> firstStyle;
  std::vector<Event> events;
  std::size_t order = 0;

  auto defaultFormat = [&](bool forEvents) {
    if (forEvents)
      return ParseFormat(ssa ? "Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text"
                             : "Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text");
    return ParseFormat(
        ssa ? "Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, TertiaryColour, "
              "BackColour, Bold, Italic, BorderStyle, Outline, Shadow, Alignment, MarginL, "
              "MarginR, MarginV, AlphaLevel, Encoding"
            : "Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
              "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
              "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding");
  };

  for (std::string_view raw : SplitLines(text)) {
    const std::string_view line = TrimView(raw);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      sawScript = true;
      if (StartsWithNoCase(line, "[script info]"))
        section = Section::Info;
      else if (StartsWithNoCase(line, "[v4+ styles]") || StartsWithNoCase(line, "[v4 styles"))
        section = Section::Styles;
      else if (StartsWithNoCase(line, "[events]"))
        section = Section::Events;
      else
        section = Section::Other;
      continue;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view key = TrimView(line.substr(0, colon));
    const std::string_view value = line.substr(colon + 1);
    if (section == Section::Styles) {
      if (StartsWithNoCase(key, "format")) {
        styleFormat = ParseFormat(value);
      } else if (StartsWithNoCase(key, "style")) {
        if (styleFormat.empty()) styleFormat = defaultFormat(false);
        const auto fields = SplitFields(value, styleFormat.size());
        Style s;
        if (auto v = ParseInt(Field(fields, FieldIndex(styleFormat, "bold"))))
          s.attributes.bold = BoldFromValue(*v);
        if (auto v = ParseInt(Field(fields, FieldIndex(styleFormat, "italic"))))
          s.attributes.italic = *v != 0;
        if (auto v = ParseInt(Field(fields, FieldIndex(styleFormat, "underline"))))
          s.attributes.underline = *v != 0;
        if (auto v = ParseInt(Field(fields, FieldIndex(styleFormat, "alignment")))) {
          const int a = ssa ? KeypadFromLegacy(*v) : static_cast<int>(*v);
          if (a >= 1 && a <= 9) s.alignment = a;
        }
        const std::string name = StyleKey(Field(fields, FieldIndex(styleFormat, "name")));
        if (!firstStyle) firstStyle = s;
        styles.emplace(name, s);
      }
    } else if (section == Section::Events) {
      if (StartsWithNoCase(key, "format")) {
        eventFormat = ParseFormat(value);
      } else if (key == "Dialogue" || key == "dialogue") {
        if (eventFormat.empty()) eventFormat = defaultFormat(true);
        const int textIndex = FieldIndex(eventFormat, "text");
        const auto fields = SplitFields(value, eventFormat.size());
        const auto start = ParseClock(Field(fields, FieldIndex(eventFormat, "start")), ".");
        const auto end = ParseClock(Field(fields, FieldIndex(eventFormat, "end")), ".");
        if (!start || !end || textIndex < 0) continue;
        // An unknown style is drawn with "Default", else the first style.
        const std::string styleName = StyleKey(Field(fields, FieldIndex(eventFormat, "style")));
        Style style;
        if (auto found = styles.find(styleName); found != styles.end())
          style = found->second;
        else if (auto def = styles.find("Default"); def != styles.end())
          style = def->second;
        else if (firstStyle)
          style = *firstStyle;
        AssText rendered = RenderAssText(Field(fields, textIndex), style, styles);
        Event e;
        e.startMs = *start;
        e.endMs = *end;
        e.layer = static_cast<int>(
            ParseInt(Field(fields, FieldIndex(eventFormat, "layer"))).value_or(0));
        e.order = order++;
        e.alignment = rendered.alignment ? rendered.alignment : style.alignment;
        e.lines = std::move(rendered.lines);
        events.push_back(std::move(e));
      }
      // Comment, Picture, Sound, Movie and Command events show no text.
    }
  }
  TextResult result;
  if (!sawScript && events.empty()) return result;  // not a script at all
  result.code = TextResult::Code::Converted;
  result.cues = MakeCues(std::move(events));
  return result;
}

// ---------------------------------------------------------------------------
// WebVTT.

// The text of one cue with entities decoded and tags mapped, as lines.
std::vector<std::string> RenderVttText(const std::vector<std::string_view>& lines) {
  std::vector<std::string> out;
  Attributes current;
  int italic = 0, bold = 0, underline = 0, annotation = 0;
  for (std::string_view text : lines) {
    LineWriter line;
    std::string pending;
    auto flush = [&] {
      line.Text(pending, current);
      pending.clear();
    };
    std::size_t k = 0;
    while (k < text.size()) {
      const char c = text[k];
      if (c == '<') {
        const auto close = text.find('>', k + 1);
        if (close == std::string_view::npos) break;  // an unfinished tag shows nothing
        std::string_view tag = text.substr(k + 1, close - k - 1);
        k = close + 1;
        const bool closing = !tag.empty() && tag.front() == '/';
        if (closing) tag.remove_prefix(1);
        // The name ends at a class (".x"), an annotation (" Name") or the end.
        const auto nameEnd = tag.find_first_of(". \t");
        const std::string_view name = tag.substr(0, nameEnd);
        const int step = closing ? -1 : 1;
        auto count = [&](int& n) { n = std::max(0, n + step); };
        flush();
        if (name == "i") count(italic);
        else if (name == "b") count(bold);
        else if (name == "u") count(underline);
        else if (name == "rt") count(annotation);
        current = {italic > 0, bold > 0, underline > 0};
        continue;
      }
      if (annotation > 0) {
        ++k;
        continue;
      }
      if (c == '&') {
        const auto semi = text.find(';', k + 1);
        if (semi != std::string_view::npos && semi - k <= 10) {
          const std::string_view entity = text.substr(k + 1, semi - k - 1);
          std::optional<char32_t> decoded;
          if (entity == "amp") decoded = U'&';
          else if (entity == "lt") decoded = U'<';
          else if (entity == "gt") decoded = U'>';
          else if (entity == "quot") decoded = U'"';
          else if (entity == "apos") decoded = U'\'';
          else if (entity == "nbsp") decoded = U'\u00A0';
          else if (entity == "lrm") decoded = U'\u200E';
          else if (entity == "rlm") decoded = U'\u200F';
          else if (entity.size() > 1 && entity.front() == '#') {
            std::string_view digits = entity.substr(1);
            const bool hex = !digits.empty() && (digits.front() == 'x' || digits.front() == 'X');
            if (hex) digits.remove_prefix(1);
            std::uint32_t v = 0;
            bool ok = !digits.empty() && digits.size() <= 8;
            for (char d : digits) {
              const int x = IsDigit(d) ? d - '0'
                            : hex && std::isxdigit(static_cast<unsigned char>(d))
                                ? std::tolower(static_cast<unsigned char>(d)) - 'a' + 10
                                : -1;
              if (x < 0) ok = false;
              else v = v * (hex ? 16 : 10) + static_cast<std::uint32_t>(x);
            }
            if (ok && v > 0 && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) decoded = v;
          }
          if (decoded) {
            AppendUtf8(pending, *decoded);
            k = semi + 1;
            continue;
          }
        }
      }
      pending += c;
      ++k;
    }
    flush();
    std::string finished = line.Finish();
    if (!finished.empty()) out.push_back(std::move(finished));
  }
  return out;
}

// Whether a cue's settings put it in the upper half of the picture.
bool VttAtTop(std::string_view settings) {
  std::size_t k = 0;
  while (k < settings.size()) {
    while (k < settings.size() && (settings[k] == ' ' || settings[k] == '\t')) ++k;
    std::size_t end = k;
    while (end < settings.size() && settings[end] != ' ' && settings[end] != '\t') ++end;
    std::string_view setting = settings.substr(k, end - k);
    k = end;
    if (setting.substr(0, 5) != "line:") continue;
    setting.remove_prefix(5);
    setting = setting.substr(0, setting.find(','));  // ",start" etc. is the line's anchor
    const bool percent = !setting.empty() && setting.back() == '%';
    if (percent) setting.remove_suffix(1);
    std::string_view number = setting.substr(0, setting.find('.'));
    if (number.empty() || number.front() == '-') return false;
    auto v = TakeNumber(number);
    if (!v || !number.empty()) return false;
    return percent ? *v < 50 : true;
  }
  return false;
}

TextResult ConvertWebVtt(std::string_view text) {
  const auto lines = SplitLines(text);
  TextResult result;
  if (lines.empty() || lines[0].substr(0, 6) != "WEBVTT" ||
      (lines[0].size() > 6 && lines[0][6] != ' ' && lines[0][6] != '\t')) {
    result.detail = "1";
    return result;
  }
  std::vector<Event> events;
  std::size_t k = 1;
  // The header runs to the first blank line.
  while (k < lines.size() && !lines[k].empty()) ++k;
  while (k < lines.size()) {
    if (lines[k].empty()) {
      ++k;
      continue;
    }
    std::vector<std::string_view> block;
    while (k < lines.size() && !lines[k].empty()) block.push_back(lines[k++]);
    std::size_t timing = 0;
    if (block[0].find("-->") == std::string_view::npos) {
      // NOTE, STYLE and REGION blocks, or a cue identifier before its times.
      if (block.size() < 2 || block[1].find("-->") == std::string_view::npos) continue;
      timing = 1;
    }
    const std::string_view times = block[timing];
    const auto arrow = times.find("-->");
    const std::string_view after = TrimView(times.substr(arrow + 3));
    const auto space = after.find_first_of(" \t");
    const auto start = ParseClock(times.substr(0, arrow), ".");
    const auto end = ParseClock(after.substr(0, space), ".");
    if (!start || !end) continue;
    Event e;
    e.startMs = *start;
    e.endMs = *end;
    e.order = events.size();
    e.alignment = space != std::string_view::npos && VttAtTop(after.substr(space)) ? 8 : 2;
    e.lines = RenderVttText({block.begin() + static_cast<std::ptrdiff_t>(timing) + 1, block.end()});
    events.push_back(std::move(e));
  }
  result.code = TextResult::Code::Converted;
  result.cues = MakeCues(std::move(events));
  return result;
}

// ---------------------------------------------------------------------------
// SRT.

// One SRT text line cleaned: <i>, <b>, <u> kept (as counts, re-nested),
// other tags and {...} blocks dropped; a leading {\anN} noted.
std::vector<std::string> RenderSrtText(const std::vector<std::string_view>& lines,
                                       int* alignment) {
  std::vector<std::string> out;
  int italic = 0, bold = 0, underline = 0;
  for (std::string_view text : lines) {
    LineWriter line;
    std::string pending;
    Attributes current{italic > 0, bold > 0, underline > 0};
    std::size_t k = 0;
    while (k < text.size()) {
      const char c = text[k];
      if (c == '{' && k + 1 < text.size() && text[k + 1] == '\\') {
        const auto close = text.find('}', k);
        if (close != std::string_view::npos) {
          const std::string_view block = text.substr(k + 1, close - k - 1);
          if (*alignment == 0 && block.size() == 4 && block.substr(0, 3) == "\\an" &&
              block[3] >= '1' && block[3] <= '9')
            *alignment = block[3] - '0';
          k = close + 1;
          continue;
        }
      }
      // A tag is "<" then a letter or "/" and a letter; "<3" is text.
      if (c == '<' && k + 1 < text.size()) {
        const std::size_t nameStart = text[k + 1] == '/' ? k + 2 : k + 1;
        const auto close = text.find('>', k);
        if (close != std::string_view::npos && nameStart < text.size() &&
            std::isalpha(static_cast<unsigned char>(text[nameStart]))) {
          std::string name(text.substr(nameStart, close - nameStart));
          name = name.substr(0, name.find_first_of(" \t"));
          std::transform(name.begin(), name.end(), name.begin(),
                         [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
          const int step = nameStart == k + 2 ? -1 : 1;
          auto count = [&](int& n) { n = std::max(0, n + step); };
          line.Text(pending, current);
          pending.clear();
          if (name == "i") count(italic);
          else if (name == "b") count(bold);
          else if (name == "u") count(underline);
          current = {italic > 0, bold > 0, underline > 0};
          k = close + 1;
          continue;
        }
      }
      pending += c;
      ++k;
    }
    line.Text(pending, current);
    std::string finished = line.Finish();
    if (!finished.empty()) out.push_back(std::move(finished));
  }
  return out;
}

TextResult ConvertSrt(std::string_view text) {
  const auto lines = SplitLines(text);
  std::vector<Event> events;
  std::size_t k = 0;
  while (k < lines.size()) {
    const auto arrow = lines[k].find("-->");
    if (arrow == std::string_view::npos) {
      ++k;  // a number, or stray text between cues
      continue;
    }
    const std::string_view after = TrimView(lines[k].substr(arrow + 3));
    const auto start = ParseClock(lines[k].substr(0, arrow), ",.");
    const auto end = ParseClock(after.substr(0, after.find_first_of(" \t")), ",.");
    ++k;
    std::vector<std::string_view> body;
    while (k < lines.size() && !TrimView(lines[k]).empty()) body.push_back(lines[k++]);
    if (!start || !end) continue;
    Event e;
    e.startMs = *start;
    e.endMs = *end;
    e.order = events.size();
    int alignment = 0;
    e.lines = RenderSrtText(body, &alignment);
    e.alignment = alignment ? alignment : 2;
    events.push_back(std::move(e));
  }
  TextResult result;
  result.code = TextResult::Code::Converted;
  result.cues = MakeCues(std::move(events));
  return result;
}

}  // namespace

TextResult ConvertTextSubtitlesText(std::string_view text, TextFormat format) {
  switch (format) {
    case TextFormat::Ass:
      return ConvertAss(text, false);
    case TextFormat::Ssa:
      return ConvertAss(text, true);
    case TextFormat::WebVtt:
      return ConvertWebVtt(text);
    case TextFormat::Srt:
      return ConvertSrt(text);
  }
  return {};
}

TextResult ConvertTextSubtitles(const std::string& path, TextFormat format) {
  std::string data;
  if (auto error = platform::ReadWholeFile(path, &data)) {
    TextResult result;
    result.code = TextResult::Code::Unreadable;
    result.detail = error->Text();
    return result;
  }
  // A missing file reads as nothing without an error; it is still unread.
  if (data.empty() && !platform::FileExists(path)) {
    TextResult result;
    result.code = TextResult::Code::Unreadable;
    return result;
  }
  return ConvertTextSubtitlesText(data, format);
}

}  // namespace vessora::subtitles
