#include "vessora/model/batch_inputs.h"

#include <algorithm>
#include <set>

#include "vessora/model/load_result.h"
#include "vessora/platform/folders.h"
#include "vessora/platform/system.h"

namespace vessora {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// -1, 0, 1 as `a` sorts before, with or after `b` by the natural order,
// without the exact tie-break.
int NaturalCompare(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      std::size_t endA = i, endB = j;
      while (endA < a.size() && IsDigit(a[endA])) ++endA;
      while (endB < b.size() && IsDigit(b[endB])) ++endB;
      std::size_t startA = i, startB = j;
      while (startA + 1 < endA && a[startA] == '0') ++startA;
      while (startB + 1 < endB && b[startB] == '0') ++startB;
      // Values of any length: fewer significant digits is smaller, then
      // digit by digit.
      const std::size_t lengthA = endA - startA, lengthB = endB - startB;
      if (lengthA != lengthB) return lengthA < lengthB ? -1 : 1;
      const int digits = a.substr(startA, lengthA).compare(b.substr(startB, lengthB));
      if (digits != 0) return digits < 0 ? -1 : 1;
      const std::size_t zerosA = startA - i, zerosB = startB - j;
      if (zerosA != zerosB) return zerosA < zerosB ? -1 : 1;
      i = endA;
      j = endB;
      continue;
    }
    const auto x = static_cast<unsigned char>(Fold(a[i]));
    const auto y = static_cast<unsigned char>(Fold(b[j]));
    if (x != y) return x < y ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

std::string Joined(const std::string& folder, const std::string& name) {
  const char separator = platform::PathSeparator();
  if (!folder.empty() && folder.back() == separator) return folder + name;
  return folder + separator + name;
}

struct Lister {
  bool recursive = false;
  InputList list;
  std::set<std::string> seen;

  void AddFile(const std::string& path) {
    if (seen.insert(path).second) list.files.push_back(path);
  }

  // Returns how many files the folder (and, recursing, its subfolders) gave.
  std::size_t AddFolder(const std::string& folder) {
    std::vector<platform::FolderEntry> entries;
    std::string error;
    if (!platform::ListFolder(folder, entries, error)) {
      list.problems.push_back({InputProblem::Code::UnreadableFolder, folder, error, {}});
      return 0;
    }
    std::sort(entries.begin(), entries.end(),
              [](const platform::FolderEntry& a, const platform::FolderEntry& b) {
                return NaturalLess(a.name, b.name);
              });
    std::size_t found = 0;
    for (const platform::FolderEntry& entry : entries)
      if (entry.kind == platform::PathKind::File && IsMatroskaFileName(entry.name)) {
        AddFile(Joined(folder, entry.name));
        ++found;
      }
    if (recursive)
      for (const platform::FolderEntry& entry : entries)
        // A link to a folder could lead back up and round for ever.
        if (entry.kind == platform::PathKind::Folder && !entry.isLink)
          found += AddFolder(Joined(folder, entry.name));
    return found;
  }
};

}  // namespace

bool IsMatroskaFileName(std::string_view name) {
  for (std::string_view extension : {".mkv", ".mka", ".mks", ".mk3d", ".webm"}) {
    if (name.size() <= extension.size()) continue;
    const std::string_view end = name.substr(name.size() - extension.size());
    if (std::equal(end.begin(), end.end(), extension.begin(),
                   [](char x, char y) { return Fold(x) == y; }))
      return true;
  }
  return false;
}

bool NaturalLess(std::string_view a, std::string_view b) {
  const int order = NaturalCompare(a, b);
  return order != 0 ? order < 0 : a < b;
}

InputList ListInputs(const std::vector<std::string>& paths, bool recursive) {
  Lister lister;
  lister.recursive = recursive;
  for (const std::string& given : paths) {
    const std::string path = platform::AbsolutePath(given);
    switch (platform::KindOfPath(path)) {
      case platform::PathKind::Folder:
        if (lister.AddFolder(path) == 0)
          lister.list.problems.push_back({InputProblem::Code::NoMatroskaFiles, given, {}, {}});
        break;
      case platform::PathKind::Missing:
        lister.list.problems.push_back(
            {InputProblem::Code::CannotLoad, given, {}, CheckSourceFile(path)});
        break;
      default:
        // Checked (and refused with its reason) when it is loaded.
        lister.AddFile(path);
        break;
    }
  }
  return lister.list;
}

}  // namespace vessora
