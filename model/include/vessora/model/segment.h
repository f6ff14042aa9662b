#pragma once

// The structure report of mkvinfo held as a tree: one node per report line.
//
// A line is a tree marker ("|" and blanks ending in the first "+"), a blank
// and a text. The column of the "+" is the line's depth. A node's children
// are the deeper lines up to the next line of its own depth; every node also
// keeps one "name=value" entry per child so that values are found by name.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vessora {

class TSegment {
 public:
  // An empty node: empty Name, no entries, no children.
  TSegment();
  // An empty node that then parses `text` (its Name is set by the parent).
  explicit TSegment(std::string_view text);
  ~TSegment();
  TSegment(const TSegment&) = delete;
  TSegment& operator=(const TSegment&) = delete;
  TSegment(TSegment&&) noexcept;
  TSegment& operator=(TSegment&&) noexcept;

  // The line text without its tree marker: a bare element name or a whole
  // "name: value" text.
  std::string Name;
  // One entry per child, same order as SubSegments: the child's Name with
  // its first ": " replaced by "=".
  std::vector<std::string> Strings;
  // The direct children, in report order.
  std::vector<std::unique_ptr<TSegment>> SubSegments;

  // Frees every child and empties Strings; Name stays.
  void Clear();
  // Number of direct children.
  int Count() const;

  // Replaces the children with those read from `text`. Returns false (and
  // leaves the node empty) when the text is empty or blanks only; true
  // otherwise, whatever the text holds.
  bool ParseFromText(std::string_view text);

  // Appends a child node named `name` (and its "name=value" entry), with no
  // children of its own, and returns it. Builds a tree in code, where no
  // text is parsed and so no text can add structure.
  TSegment& AddChild(std::string name);

  // Child at `index`. Precondition: 0 <= index < Count().
  TSegment* Get(int index) const;
  // First child whose Name equals `name` with A-Z folded; nullptr if none.
  TSegment* Get(std::string_view name) const;
  // Value of the first entry whose name part (before its first "=") equals
  // `name` with A-Z folded; empty when none matches. Entries without "="
  // never match.
  std::string GetValue(std::string_view name) const;

  TSegment* operator[](int index) const { return Get(index); }
  TSegment* operator[](std::string_view name) const { return Get(name); }

 private:
  // Builds the tree from lines split once, so that no level re-copies the
  // text of the levels below it.
  friend struct SegmentBuilder;
  // Appends `child` named `name` and its "name=value" entry, keeping Strings
  // and SubSegments index for index.
  void AddSegment(std::string name, std::unique_ptr<TSegment> child);
};

// The root of a report tree, named "root".
class TMkvInfo : public TSegment {
 public:
  TMkvInfo();
  // The first top-level node (the EBML head); nullptr when there is none.
  TSegment* Head() const;
  // The second top-level node (the file's segment); nullptr when the tree
  // has fewer than two top-level nodes.
  TSegment* Segments() const;
};

// The text of one report line without its tree marker: at most 255
// characters after the first "+" (from the start when there is none), with
// leading and trailing blanks (anything up to U+0020) removed. Characters are
// counted as Unicode code points of the UTF-8 text, never splitting one.
std::string StripTreeMarker(std::string_view line);

// True for the characters the report treats as blanks: anything up to U+0020.
inline bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

// `text` without leading and trailing blanks.
std::string_view TrimBlanks(std::string_view text);

// Equal when the letters A-Z are compared without regard to case; every
// other character (bytes of UTF-8 included) compares exactly.
bool SameTextAsciiFold(std::string_view a, std::string_view b);

}  // namespace vessora
