#include "vessora/platform/folder_watch.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "text_win32.h"

namespace vessora::platform {
namespace {

// What the watch is told of a tree: names coming and going, and writes.
// Windows says nothing of a writer closing its file.
constexpr DWORD kFilter =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_SIZE |
    FILE_NOTIFY_CHANGE_LAST_WRITE;

// One watched tree: its folder open for listing, and the read that waits
// for its changes.
struct Tree {
  std::string folder;  // as given, without a trailing separator
  HANDLE handle = INVALID_HANDLE_VALUE;
  OVERLAPPED overlapped{};
  // DWORD-aligned, as ReadDirectoryChangesW wants it.
  std::vector<DWORD> buffer = std::vector<DWORD>(16 * 1024);

  bool Arm() {
    return ReadDirectoryChangesW(handle, buffer.data(),
                                 static_cast<DWORD>(buffer.size() * sizeof(DWORD)), TRUE, kFilter,
                                 nullptr, &overlapped, nullptr) != 0;
  }
};

}  // namespace

struct FolderWatch::Impl {
  std::vector<std::unique_ptr<Tree>> trees;
};

FolderWatch::FolderWatch() : FImpl(std::make_unique<Impl>()) {}

FolderWatch::~FolderWatch() {
  for (const std::unique_ptr<Tree>& tree : FImpl->trees) {
    CancelIoEx(tree->handle, &tree->overlapped);
    DWORD ignored = 0;
    GetOverlappedResult(tree->handle, &tree->overlapped, &ignored, TRUE);
    CloseHandle(tree->handle);
    CloseHandle(tree->overlapped.hEvent);
  }
}

std::optional<Error> FolderWatch::Add(const std::string& folder) {
  auto tree = std::make_unique<Tree>();
  tree->folder = folder;
  while (tree->folder.size() > 3 && (tree->folder.back() == '\\' || tree->folder.back() == '/'))
    tree->folder.pop_back();
  // Other programs may still rename and delete in the folder: the watch
  // shares everything.
  tree->handle = CreateFileW(win32::LongPath(tree->folder).c_str(), FILE_LIST_DIRECTORY,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED,
                             nullptr);
  if (tree->handle == INVALID_HANDLE_VALUE) return LastError(folder);
  tree->overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (tree->overlapped.hEvent == nullptr || !tree->Arm()) {
    Error error = LastError(folder);
    if (tree->overlapped.hEvent != nullptr) CloseHandle(tree->overlapped.hEvent);
    CloseHandle(tree->handle);
    return error;
  }
  FImpl->trees.push_back(std::move(tree));
  return std::nullopt;
}

bool FolderWatch::ReportsClosing() { return false; }

std::vector<FolderChange> FolderWatch::Wait(int timeoutMs) {
  std::vector<FolderChange> changes;
  if (FImpl->trees.empty()) {
    Sleep(static_cast<DWORD>(timeoutMs));
    return changes;
  }
  std::vector<HANDLE> events;
  for (const std::unique_ptr<Tree>& tree : FImpl->trees) events.push_back(tree->overlapped.hEvent);
  // At most MAXIMUM_WAIT_OBJECTS trees are waited on at once; the others
  // are looked at whenever any is signalled or the time is up.
  const DWORD count = static_cast<DWORD>(std::min<std::size_t>(events.size(), MAXIMUM_WAIT_OBJECTS));
  WaitForMultipleObjects(count, events.data(), FALSE, static_cast<DWORD>(timeoutMs));

  for (const std::unique_ptr<Tree>& tree : FImpl->trees) {
    DWORD bytes = 0;
    if (!GetOverlappedResult(tree->handle, &tree->overlapped, &bytes, FALSE)) {
      if (GetLastError() == ERROR_IO_INCOMPLETE) continue;
      // The buffer overflowed (or the read failed): what happened is lost.
      changes.push_back({FolderChange::Kind::Overflow, {}});
    } else if (bytes == 0) {
      changes.push_back({FolderChange::Kind::Overflow, {}});
    } else {
      const auto* base = reinterpret_cast<const unsigned char*>(tree->buffer.data());
      for (DWORD at = 0;;) {
        const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(base + at);
        const std::wstring name(info->FileName, info->FileNameLength / sizeof(WCHAR));
        const std::string path = tree->folder + "\\" + win32::Narrow(name);
        switch (info->Action) {
          case FILE_ACTION_ADDED:
          case FILE_ACTION_MODIFIED:
            changes.push_back({FolderChange::Kind::Written, path});
            break;
          case FILE_ACTION_RENAMED_NEW_NAME:
            changes.push_back({FolderChange::Kind::Closed, path});
            break;
          case FILE_ACTION_REMOVED:
          case FILE_ACTION_RENAMED_OLD_NAME:
            changes.push_back({FolderChange::Kind::Removed, path});
            break;
          default: break;
        }
        if (info->NextEntryOffset == 0) break;
        at += info->NextEntryOffset;
      }
    }
    ResetEvent(tree->overlapped.hEvent);
    if (!tree->Arm()) changes.push_back({FolderChange::Kind::Overflow, {}});
  }
  return changes;
}

}  // namespace vessora::platform
