#pragma once

// Listing and making folders, with UTF-8 names on every system (on Windows
// through the wide API, so that no name is lost to the ANSI code page).

#include <string>
#include <vector>

#include "vessora/platform/system.h"

namespace vessora::platform {

struct FolderEntry {
  std::string name;  // the entry's own name (UTF-8), never "." or ".."
  PathKind kind = PathKind::Missing;  // what it leads to, links followed
  bool isLink = false;  // the entry itself is a symbolic link (or a junction)
};

// The entries of `folder`, in no particular order. Returns false and sets
// `error` (the system's reason, UTF-8) when the folder cannot be read.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries,
                std::string& error);

// Makes `folder` and every missing folder above it. Returns "" when the
// folder exists afterwards, else why not.
std::string CreateFolders(const std::string& folder);

}  // namespace vessora::platform
