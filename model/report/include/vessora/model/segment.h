#pragma once

// The structure report of mkvinfo held as a tree: one node per report line.
//
// A line is a tree marker ("|" and blanks ending in the first "+"), a blank
// and a text. The column of the "+" is the line's depth. A node's children
// are the deeper lines up to the next line of its own depth; every child also
// gives its parent one "name=value" entry so that values are found by name.
//
// Storage: the node on which ParseFromText or AddChild is first called (the
// root: a TSegment or TMkvInfo you declare yourself) owns one store for its
// whole tree. Every node below it and every child list live in that store,
// which is freed in one linear sweep, never recursively, so a tree of any
// depth (a hostile file can forge thousands of levels) is built and freed
// without running out of stack. A node of a tree therefore lives as long as
// its root: until the root is cleared, re-parsed or destroyed.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vessora {

class TSegment {
 public:
  // An empty node: empty Name, no children.
  TSegment();
  // An empty node that then parses `text` (its Name is set by the parent).
  explicit TSegment(std::string_view text);
  ~TSegment();
  TSegment(const TSegment&) = delete;
  TSegment& operator=(const TSegment&) = delete;
  // Moving a root hands its whole tree over; the nodes stay where they are,
  // so pointers to them stay valid. Moving a node out of a tree moves its
  // Name and children, which stay in that tree's store and so live only as
  // long as the tree's root.
  TSegment(TSegment&&) noexcept;
  TSegment& operator=(TSegment&&) noexcept;

  // The line text without its tree marker: a bare element name or a whole
  // "name: value" text.
  std::string Name;

  // Frees every child (on a root, the whole store); Name stays. On a node
  // below the root the children are only detached: their memory goes with
  // the root's store.
  void Clear();
  // Number of direct children.
  int Count() const;

  // Replaces the children with those read from `text`. Returns false (and
  // leaves the node empty) when the text is empty or blanks only; true
  // otherwise, whatever the text holds. Linear in the size of the text
  // whatever the nesting depth.
  bool ParseFromText(std::string_view text);

  // Appends a child named `name` (kept as it is: no tree marker is
  // stripped, no length cut) and returns it, for trees built in code rather
  // than read from a report. The child reads like a parsed one (its entry
  // is its Name with the first ": " as "="), can take children itself, and
  // stays at its address however many nodes are added; it is freed with
  // its root (see Clear).
  TSegment& AddChild(std::string name);

  // Child at `index`. Precondition: 0 <= index < Count().
  TSegment* Get(int index) const;
  // First child whose Name equals `name` with A-Z folded; nullptr if none.
  TSegment* Get(std::string_view name) const;
  // Value of the first entry (see Strings) whose name part (before its
  // first "=") equals `name` with A-Z folded; empty when none matches.
  // Entries without "=" never match.
  std::string GetValue(std::string_view name) const;

  // The direct children, in report order.
  std::span<TSegment* const> SubSegments() const;
  // One "name=value" entry per child, same order as SubSegments: the
  // child's Name with its first ": " replaced by "=". Made on each call
  // from the children's names; GetValue reads them without making them.
  std::vector<std::string> Strings() const;

  TSegment* operator[](int index) const { return Get(index); }
  TSegment* operator[](std::string_view name) const { return Get(name); }

 private:
  // Where a tree's nodes and child lists are allocated; see segment.cpp.
  struct Store;
  // A node's children: a header (its store, count, capacity) followed by
  // the pointers to them.
  struct ChildList;
  // Builds the tree from the report's lines in one pass.
  friend class SegmentBuilder;

  // A node of a store (made only by Store::NewNode) named `name`, without
  // children: `empty` is its store's empty list.
  TSegment(std::string name, ChildList* empty);

  // The store this node allocates children in, made (and owned by this
  // node) when it has none yet.
  Store& EnsureStore();
  // True when this node is the root that owns its store.
  bool OwnsStore() const;

  // The list of nodes that belong to no store yet.
  static ChildList kNoChildren;

  // Never null: nodes without children share their store's empty list, or
  // kNoChildren when they belong to no store yet.
  ChildList* list_;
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
