#include "vessora/model/segment.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace vessora {

namespace {

// Longest line text a node keeps, in code points.
constexpr std::size_t kMaxNameLength = 255;

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text after the marker whose "+" is at `plus` (npos: no marker), cut
// after kMaxNameLength code points and trimmed: StripTreeMarker without
// the copy. Always a piece of `line`.
std::string_view StripMarkerView(std::string_view line, std::size_t plus) {
  std::string_view rest =
      plus == std::string_view::npos ? line : line.substr(plus + 1);
  // Fewer bytes than the limit cannot hold more code points than it.
  if (rest.size() > kMaxNameLength) {
    // The cut comes before trimming, so leading blanks count towards it.
    std::size_t count = 0;
    std::size_t end = 0;
    for (; end < rest.size(); ++end) {
      if (IsContinuationByte(rest[end])) continue;
      if (count == kMaxNameLength) break;
      ++count;
    }
    rest = rest.substr(0, end);
  }
  return TrimBlanks(rest);
}

// A child's "name=value" entry: its Name with the first ": " as "=". Only
// the first one separates; a value such as a title may hold ": " itself.
std::string EntryOf(std::string_view name) {
  const std::size_t sep = name.find(": ");
  if (sep == std::string_view::npos) return std::string(name);
  std::string entry;
  entry.reserve(name.size() - 1);
  entry.append(name.substr(0, sep)).append(1, '=').append(name.substr(sep + 2));
  return entry;
}

// Raw memory for `count` objects of `T` after a block header `Block`.
template <typename Block, typename T>
Block* NewBlock(std::size_t count) {
  static_assert(sizeof(Block) % alignof(T) == 0);
  void* memory = ::operator new(sizeof(Block) + count * sizeof(T));
  return ::new (memory) Block{nullptr, 0, count};
}

// Nodes are allocated in blocks that double from kFirstNodes up to
// kMaxNodes nodes, child lists from blocks of kFirstBytes up to kMaxBytes
// bytes (a larger list gets a block of its own): small trees stay small,
// large ones waste at most one block.
constexpr std::size_t kFirstNodes = 32;
constexpr std::size_t kMaxNodes = 16384;
constexpr std::size_t kFirstBytes = 512;
constexpr std::size_t kMaxBytes = 256 * 1024;

struct ByteBlock {
  ByteBlock* next;
  std::size_t used;
  std::size_t capacity;
  char* Data() { return reinterpret_cast<char*>(this + 1); }
};

}  // namespace

struct TSegment::ChildList {
  Store* store;
  std::uint32_t count;
  std::uint32_t capacity;
  TSegment** Items() { return reinterpret_cast<TSegment**>(this + 1); }
};

TSegment::ChildList TSegment::kNoChildren{nullptr, 0, 0};

// Every node below a root and every child list of its tree. Nothing here
// points from one node to another except through child lists, so freeing
// is one sweep over the blocks, whatever the shape of the tree.
struct TSegment::Store {
  explicit Store(TSegment* root) : owner(root), empty{this, 0, 0} {}
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // A node named `name` without children.
  TSegment* NewNode(std::string name);
  // An empty list with room for `capacity` children.
  ChildList* NewList(std::size_t capacity);

  // The root that frees this store (see OwnsStore).
  TSegment* owner;
  // The list of every node of this store without children.
  ChildList empty;

 private:
  struct NodeBlock {
    NodeBlock* next;
    std::size_t used;
    std::size_t capacity;
    TSegment* Nodes() { return reinterpret_cast<TSegment*>(this + 1); }
  };
  NodeBlock* nodes_ = nullptr;  // the newest first
  ByteBlock* bytes_ = nullptr;  // the one being filled first
};

TSegment::Store::~Store() {
  while (nodes_) {
    NodeBlock* next = nodes_->next;
    TSegment* node = nodes_->Nodes();
    for (std::size_t i = 0; i < nodes_->used; ++i) std::destroy_at(node + i);
    ::operator delete(nodes_);
    nodes_ = next;
  }
  while (bytes_) {
    ByteBlock* next = bytes_->next;
    ::operator delete(bytes_);
    bytes_ = next;
  }
}

TSegment* TSegment::Store::NewNode(std::string name) {
  if (!nodes_ || nodes_->used == nodes_->capacity) {
    const std::size_t capacity =
        nodes_ ? std::min(nodes_->capacity * 2, kMaxNodes) : kFirstNodes;
    NodeBlock* block = NewBlock<NodeBlock, TSegment>(capacity);
    block->next = nodes_;
    nodes_ = block;
  }
  TSegment* node = nodes_->Nodes() + nodes_->used;
  ::new (node) TSegment(std::move(name), &empty);
  ++nodes_->used;
  return node;
}

TSegment::ChildList* TSegment::Store::NewList(std::size_t capacity) {
  static_assert(sizeof(ChildList) % alignof(TSegment*) == 0);
  const std::size_t size = sizeof(ChildList) + capacity * sizeof(TSegment*);
  if (!bytes_ || bytes_->capacity - bytes_->used < size) {
    const std::size_t standard =
        bytes_ ? std::min(bytes_->capacity * 2, kMaxBytes) : kFirstBytes;
    ByteBlock* block = NewBlock<ByteBlock, char>(std::max(standard, size));
    if (bytes_ && size > standard / 2) {
      // A list of its own size: the block being filled stays in use.
      block->next = bytes_->next;
      bytes_->next = block;
      block->used = size;
      return ::new (block->Data()) ChildList{this, 0, static_cast<std::uint32_t>(capacity)};
    }
    block->next = bytes_;
    bytes_ = block;
  }
  void* memory = bytes_->Data() + bytes_->used;
  bytes_->used += size;
  return ::new (memory) ChildList{this, 0, static_cast<std::uint32_t>(capacity)};
}

// Builds a tree from the report's lines in one pass, with a stack of open
// nodes, and gives it the same shape as the recursive definition below.
//
// The recursive form: a node whose own line has depth F (F = -1 for the
// root) takes the depth D of the first line deeper than F as its children's
// depth. Of the lines that follow, those of depth D are headers, deeper ones
// go to the last header, and shallower ones are dropped (they end nothing).
// A header's child is made from its text and the deeper lines up to the next
// header; an empty header makes no child, and the deeper lines after it go
// to the next non-empty header of depth D (further empty headers do not
// interrupt them), or nowhere if none follows.
//
// The stack holds the open nodes from the root down, each with its D; the
// D's rise strictly, and only the deepest node has none yet. A line of
// depth d belongs to the first frame with D >= d: if D is unset or equal to
// d it is a header there, closing the deeper frames; otherwise d lies
// between that frame's F and D, and the line is dropped with every frame
// left open. After an empty header the lines are collected in an unnamed
// frame that the next non-empty header of that depth names and keeps
// open, lines and deeper frames as they are: the header itself lies at that
// frame's F, so it is invisible to the frame, as in the recursive form.
class SegmentBuilder {
 public:
  SegmentBuilder(TSegment::Store& store, TSegment& root) : store_(store) {
    frames_.reserve(16);
    frames_.push_back({&root, kUnset, 0, false});
  }

  // One line, trimmed and not empty.
  void Add(std::string_view line) {
    // The 1-based column of the first "+" (0 when there is none), counted in
    // code points so that a multi-byte character is one column, as it is on
    // screen.
    int depth = 0;
    std::size_t plus = std::string_view::npos;
    int column = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (!IsContinuationByte(line[i])) ++column;
      if (line[i] == '+') {
        depth = column;
        plus = i;
        break;
      }
    }

    const auto frame = std::lower_bound(
        frames_.begin(), frames_.end(), depth,
        [](const Frame& f, int d) { return f.childDepth < d; });
    const std::size_t k = static_cast<std::size_t>(frame - frames_.begin());
    if (frame->childDepth == kUnset) {
      frame->childDepth = depth;  // the deepest frame's first line
    } else if (frame->childDepth != depth) {
      return;  // between the frame's floor and its children's depth
    }
    Header(k, StripMarkerView(line, plus));
  }

  // Closes every open node, the root last.
  void Finish() {
    while (!frames_.empty()) CloseTop();
  }

 private:
  static constexpr int kUnset = INT_MAX;

  struct Frame {
    TSegment* node;
    int childDepth;  // D, kUnset before the first line deeper than F
    // Where this node's children start in children_. For an unnamed frame
    // the slot it will take among its parent's children is just before.
    std::size_t firstChild;
    bool unnamed;  // collecting after an empty header
  };

  // A header line of the children's depth of frame `k`.
  void Header(std::size_t k, std::string_view name) {
    const bool collecting = k + 1 < frames_.size() && frames_[k + 1].unnamed;
    if (name.empty()) {
      if (collecting) return;  // the collection goes on
      CloseAbove(k);
      Open({}, true);
    } else if (collecting) {
      Frame& child = frames_[k + 1];
      child.unnamed = false;
      child.node->Name.assign(name);
    } else {
      CloseAbove(k);
      Open(name, false);
    }
  }

  // A child of the deepest frame, open as a frame of its own.
  void Open(std::string_view name, bool unnamed) {
    TSegment* node = store_.NewNode(std::string(name));
    children_.push_back(node);
    frames_.push_back({node, kUnset, children_.size(), unnamed});
  }

  void CloseAbove(std::size_t k) {
    while (frames_.size() > k + 1) CloseTop();
  }

  // Gives the deepest frame's node its children. An unnamed frame had no
  // header after its empty one: it and its lines are dropped, slot and all
  // (its nodes stay unreachable in the store until the tree is freed).
  void CloseTop() {
    const Frame frame = frames_.back();
    frames_.pop_back();
    if (frame.unnamed) {
      children_.resize(frame.firstChild - 1);
      return;
    }
    const std::size_t count = children_.size() - frame.firstChild;
    if (count > 0) {
      TSegment::ChildList* list = store_.NewList(count);
      std::copy_n(children_.begin() + static_cast<std::ptrdiff_t>(frame.firstChild),
                  count, list->Items());
      list->count = static_cast<std::uint32_t>(count);
      frame.node->list_ = list;
    }
    children_.resize(frame.firstChild);
  }

  TSegment::Store& store_;
  std::vector<Frame> frames_;
  // The children found so far of every open frame, the root's first; each
  // frame's start at Frame::firstChild.
  std::vector<TSegment*> children_;
};

TSegment::TSegment() : list_(&kNoChildren) {}

TSegment::TSegment(std::string_view text) : TSegment() { ParseFromText(text); }

TSegment::TSegment(std::string name, ChildList* empty)
    : Name(std::move(name)), list_(empty) {}

TSegment::~TSegment() {
  if (OwnsStore()) delete list_->store;
}

TSegment::TSegment(TSegment&& other) noexcept
    : Name(std::move(other.Name)), list_(other.list_) {
  Store* store = list_->store;
  if (store && store->owner == &other) {
    store->owner = this;
    other.list_ = &kNoChildren;
  } else {
    other.list_ = store ? &store->empty : &kNoChildren;
  }
}

TSegment& TSegment::operator=(TSegment&& other) noexcept {
  if (this == &other) return *this;
  Store* mine = OwnsStore() ? list_->store : nullptr;
  Store* theirs = other.list_->store;
  Name = std::move(other.Name);
  list_ = other.list_;
  if (theirs && theirs->owner == &other) {
    theirs->owner = this;
    other.list_ = &kNoChildren;
  } else {
    other.list_ = theirs ? &theirs->empty : &kNoChildren;
  }
  // A node of our own tree keeps our store alive; any other store of ours
  // goes.
  if (mine && mine != theirs) delete mine;
  return *this;
}

bool TSegment::OwnsStore() const {
  return list_->store && list_->store->owner == this;
}

TSegment::Store& TSegment::EnsureStore() {
  if (!list_->store) list_ = &(new Store(this))->empty;
  return *list_->store;
}

void TSegment::Clear() {
  Store* store = list_->store;
  if (!store) return;
  if (store->owner == this) {
    list_ = &kNoChildren;
    delete store;
  } else {
    list_ = &store->empty;
  }
}

int TSegment::Count() const { return static_cast<int>(list_->count); }

bool TSegment::ParseFromText(std::string_view text) {
  Clear();
  const std::string_view trimmed = TrimBlanks(text);
  if (trimmed.empty()) return false;
  SegmentBuilder builder(EnsureStore(), *this);
  // Lines end at CR, LF or CR LF. Empty lines (and so every extra line
  // break) are skipped: they would be skipped at every level anyway.
  const char* const data = trimmed.data();
  const std::size_t size = trimmed.size();
  std::size_t pos = 0;
  while (pos < size) {
    std::size_t end = pos;
    while (end < size && data[end] != '\n' && data[end] != '\r') ++end;
    const std::string_view line = TrimBlanks(trimmed.substr(pos, end - pos));
    if (!line.empty()) builder.Add(line);
    pos = end + 1;
  }
  builder.Finish();
  return true;
}

TSegment& TSegment::AddChild(std::string name) {
  Store& store = EnsureStore();
  TSegment* child = store.NewNode(std::move(name));
  if (list_->count == list_->capacity) {
    // Parsed lists and the shared empty ones are full: they are copied into
    // a larger list, never grown in place. The old one stays unused.
    const std::size_t capacity =
        list_->capacity < 4 ? 4 : std::size_t{list_->capacity} * 2;
    ChildList* grown = store.NewList(capacity);
    std::copy_n(list_->Items(), list_->count, grown->Items());
    grown->count = list_->count;
    list_ = grown;
  }
  list_->Items()[list_->count++] = child;
  return *child;
}

TSegment* TSegment::Get(int index) const {
  return list_->Items()[static_cast<std::size_t>(index)];
}

TSegment* TSegment::Get(std::string_view name) const {
  for (TSegment* child : SubSegments()) {
    if (SameTextAsciiFold(child->Name, name)) return child;
  }
  return nullptr;
}

std::string TSegment::GetValue(std::string_view name) const {
  // The entry's name part ends at its first "=": one in the Name before its
  // first ": ", or else the one that ": " becomes.
  for (const TSegment* child : SubSegments()) {
    const std::string_view text = child->Name;
    const std::size_t sep = text.find(": ");
    const std::size_t eq = text.substr(0, sep).find('=');
    if (eq != std::string_view::npos) {
      if (SameTextAsciiFold(text.substr(0, eq), name)) {
        return EntryOf(text).substr(eq + 1);
      }
    } else if (sep != std::string_view::npos) {
      if (SameTextAsciiFold(text.substr(0, sep), name)) {
        return std::string(text.substr(sep + 2));
      }
    }
  }
  return {};
}

std::span<TSegment* const> TSegment::SubSegments() const {
  return {list_->Items(), list_->count};
}

std::vector<std::string> TSegment::Strings() const {
  std::vector<std::string> entries;
  entries.reserve(list_->count);
  for (const TSegment* child : SubSegments()) entries.push_back(EntryOf(child->Name));
  return entries;
}

TMkvInfo::TMkvInfo() { Name = "root"; }

TSegment* TMkvInfo::Head() const { return Count() >= 1 ? Get(0) : nullptr; }

TSegment* TMkvInfo::Segments() const {
  return Count() >= 2 ? Get(1) : nullptr;
}

std::string StripTreeMarker(std::string_view line) {
  return std::string(StripMarkerView(line, line.find('+')));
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
