#include "vessora/platform/folder_watch.h"

#include <dirent.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "vessora/platform/folders.h"

namespace vessora::platform {
namespace {

// What the watch is told of a folder. IN_CLOSE_WRITE is the end of a
// writer's work; IN_MODIFY and IN_CREATE only that one is at it.
constexpr std::uint32_t kEvents = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO |
                                  IN_MOVED_FROM | IN_DELETE | IN_DELETE_SELF | IN_ONLYDIR;

}  // namespace

struct FolderWatch::Impl {
  int fd = -1;
  std::map<int, std::string> folders;  // watch descriptor -> folder
  std::vector<FolderChange> pending;   // found while adding a folder

  // Watches `folder` and its subfolders. A folder that came with files in
  // it (moved in, or made and filled before its watch was set) reports
  // them as in place when `report` is set.
  std::optional<Error> AddTree(const std::string& folder, bool report) {
    const int wd = inotify_add_watch(fd, folder.c_str(), kEvents);
    if (wd < 0) return LastError(folder);
    folders[wd] = folder;
    std::vector<FolderEntry> entries;
    if (ListFolder(folder, entries)) return std::nullopt;
    for (const FolderEntry& entry : entries) {
      const std::string path = folder + "/" + entry.name;
      if (entry.kind == PathKind::Folder && !entry.isLink)
        (void)AddTree(path, report);
      else if (report && entry.kind == PathKind::File)
        pending.push_back({FolderChange::Kind::Closed, path});
    }
    return std::nullopt;
  }
};

FolderWatch::FolderWatch() : FImpl(std::make_unique<Impl>()) {
  FImpl->fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

FolderWatch::~FolderWatch() {
  if (FImpl->fd >= 0) close(FImpl->fd);
}

std::optional<Error> FolderWatch::Add(const std::string& folder) {
  if (FImpl->fd < 0) return LastError(folder);
  std::string trimmed = folder;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  return FImpl->AddTree(trimmed, false);
}

bool FolderWatch::ReportsClosing() { return true; }

std::vector<FolderChange> FolderWatch::Wait(int timeoutMs) {
  std::vector<FolderChange> changes;
  changes.swap(FImpl->pending);
  if (!changes.empty()) timeoutMs = 0;
  pollfd ready{FImpl->fd, POLLIN, 0};
  if (FImpl->fd < 0 || poll(&ready, 1, timeoutMs) <= 0) return changes;

  alignas(inotify_event) char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = read(FImpl->fd, buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) {
        changes.push_back({FolderChange::Kind::Overflow, {}});
        continue;
      }
      const auto folder = FImpl->folders.find(event->wd);
      if (folder == FImpl->folders.end()) continue;
      if (event->mask & (IN_DELETE_SELF | IN_IGNORED)) {
        FImpl->folders.erase(folder);
        continue;
      }
      const std::string path = folder->second + "/" + event->name;
      if (event->mask & IN_ISDIR) {
        // A new folder: watched from now on; what it holds already is
        // reported as in place (its writers may still be at it, and then
        // say so).
        if (event->mask & (IN_CREATE | IN_MOVED_TO)) (void)FImpl->AddTree(path, true);
        continue;
      }
      FolderChange::Kind kind = FolderChange::Kind::Written;
      if (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO))
        kind = FolderChange::Kind::Closed;
      else if (event->mask & (IN_DELETE | IN_MOVED_FROM))
        kind = FolderChange::Kind::Removed;
      changes.push_back({kind, path});
    }
  }
  // Files found in new folders come after the events that made them.
  changes.insert(changes.end(), FImpl->pending.begin(), FImpl->pending.end());
  FImpl->pending.clear();
  return changes;
}

}  // namespace vessora::platform
