#pragma once

// The files a batch works on, from the paths a user gives: files as they
// are, folders as the Matroska files in them.

#include <string>
#include <string_view>
#include <vector>

#include "vessora/model/load_result.h"

namespace vessora {

// True when `name` ends in .mkv, .mka, .mks, .mk3d or .webm, ASCII case
// ignored.
bool IsMatroskaFileName(std::string_view name);

// The order people read numbered names in: runs of digits compare by their
// value ("ep2" before "ep10", "ep02" beside "ep2", a shorter run of leading
// zeros first when the values are equal), everything else by character with
// ASCII case ignored; names equal that way compare exactly.
bool NaturalLess(std::string_view a, std::string_view b);

// A path that gave no file; the front ends word it.
struct InputProblem {
  enum class Code {
    UnreadableFolder,  // `path` a folder that could not be read: `reason` the system's
    NoMatroskaFiles,   // `path` as given, a folder without Matroska files
    CannotLoad,        // `path` as given, nothing there (or hidden): `load` says which
  };
  Code code = Code::CannotLoad;
  std::string path;
  std::string reason;
  LoadResult load;
};

struct InputList {
  std::vector<std::string> files;        // absolute paths, in order, each once
  std::vector<InputProblem> problems;    // one per path that gave nothing
};

// The files for `paths`, in the order given: a file as it is (any name; it
// is checked when loaded); a folder as its Matroska files (IsMatroskaFileName)
// in NaturalLess order of their names, and, with `recursive`, then its
// subfolders' files, subfolder by subfolder in NaturalLess order. Folders are
// read through platform::ListFolder (UTF-8 names on every system); links to
// folders are not followed when recursing. A path given twice, or reached
// twice, is listed once. A missing path, one that cannot be read, and a folder
// without Matroska files each give a problem naming the path.
[[nodiscard]] InputList ListInputs(const std::vector<std::string>& paths, bool recursive);

}  // namespace vessora
