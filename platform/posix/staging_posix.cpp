#include "vessora/platform/staging.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "../common/staging_internal.h"
#include "staging_posix.h"

namespace vessora::platform {
namespace {

Error Reason(const std::string& path, int error) {
  return SystemError(static_cast<unsigned long>(error), path);
}

// renameat2's answer when the file system (or an old kernel) does not do
// the flag asked for.
bool FlagUnsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

MoveOutcome Taken(const std::string& to) { return {MoveResult::TargetTaken, Reason(to, EEXIST)}; }

// The error of a failed move: about `from` when that is what is missing,
// else about `to`.
MoveOutcome MoveFailed(const std::string& from, const std::string& to, int error) {
  struct stat st {};
  if (lstat(from.c_str(), &st) != 0) return {MoveResult::Failed, Reason(from, errno)};
  return {MoveResult::Failed, Reason(to, error)};
}

FileStamp StampOfStat(const struct stat& st) {
  FileStamp stamp;
  stamp.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  stamp.size = static_cast<std::uint64_t>(st.st_size);
  stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                     static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  return stamp;
}

// The folder a path's last part is in ("." for a bare name).
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Reads up to `size` bytes, fewer only at the end of the file. Returns the
// count, or -1 on an error.
ssize_t ReadFull(int fd, char* into, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = read(fd, into + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

bool Exchange(const std::string& a, const std::string& b) {
  return renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

}  // namespace

namespace posix {

MoveOutcome MoveNoReplaceByLink(const std::string& from, const std::string& to) {
  // link() never follows a link at `from` and never replaces what stands at
  // `to`, a dangling link included: the system checks and makes the name
  // in one step.
  if (link(from.c_str(), to.c_str()) != 0) {
    const int error = errno;
    if (error == EEXIST) return Taken(to);
    return MoveFailed(from, to, error);
  }
  if (unlink(from.c_str()) != 0) {
    const int error = errno;
    unlink(to.c_str());
    return {MoveResult::Failed, Reason(from, error)};
  }
  return {MoveResult::Moved, std::nullopt};
}

}  // namespace posix

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || lstat(path.c_str(), &st) != 0) return std::nullopt;
  return StampOfStat(st);
}

MoveOutcome MoveFileNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return {MoveResult::Moved, std::nullopt};
  const int error = errno;
  if (error == EEXIST) return Taken(to);
  if (FlagUnsupported(error)) return posix::MoveNoReplaceByLink(from, to);
  return MoveFailed(from, to, error);
}

MoveOutcome ReplaceFileIfUnchanged(const std::string& from, const std::string& to,
                                   const FileStamp& expected) {
  // The two names trade files in one step, so the file checked below is the
  // very one that was at `to` when it was replaced, however late another
  // process changed it: nothing is lost to a change between a check and
  // the move, and a mismatch is undone by trading back.
  if (!Exchange(from, to)) {
    const int error = errno;
    if (FlagUnsupported(error))
      return internal::ReplaceByMovingAside(from, to, expected, FolderOf(from));
    struct stat st {};
    if (error == ENOENT && lstat(from.c_str(), &st) == 0) return MoveFileNoReplace(from, to);
    return MoveFailed(from, to, error);
  }
  struct stat st {};
  const bool looked = lstat(from.c_str(), &st) == 0;
  const bool folder = looked && S_ISDIR(st.st_mode);
  if (!looked || folder || StampOfStat(st) != expected) {
    if (!Exchange(from, to)) return {MoveResult::Failed, Reason(to, errno)};
    if (folder) return {MoveResult::Failed, Reason(to, EISDIR)};
    return {MoveResult::TargetChanged, std::nullopt};
  }
  // The old file, now at `from`, goes; should that fail, it stays in the
  // temporary folder, which is removed with it.
  unlink(from.c_str());
  return {MoveResult::Moved, std::nullopt};
}

bool FilesHaveSameContents(const std::string& a, const std::string& b) {
  const int fa = open(a.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fa < 0) return false;
  const int fb = open(b.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fb < 0) {
    close(fa);
    return false;
  }
  bool same = false;
  struct stat sa {}, sb {};
  // O_NONBLOCK: a FIFO is opened without waiting for a writer, then refused
  // here as not a regular file.
  if (fstat(fa, &sa) == 0 && fstat(fb, &sb) == 0 && S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode) &&
      sa.st_size == sb.st_size) {
    constexpr std::size_t kPiece = 64 * 1024;
    std::vector<char> pa(kPiece), pb(kPiece);
    same = true;
    for (;;) {
      const ssize_t na = ReadFull(fa, pa.data(), kPiece);
      const ssize_t nb = ReadFull(fb, pb.data(), kPiece);
      if (na < 0 || nb < 0 || na != nb || std::memcmp(pa.data(), pb.data(), static_cast<std::size_t>(na)) != 0) {
        same = false;
        break;
      }
      if (na == 0) break;
    }
  }
  close(fa);
  close(fb);
  return same;
}

std::optional<Error> CreateFoldersBelow(const std::string& base, const std::string& folder) {
  std::string root = base;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  if (folder.size() <= root.size() || folder.compare(0, root.size(), root) != 0 ||
      (root != "/" && folder[root.size()] != '/'))
    return Reason(folder, EINVAL);
  struct stat st {};
  if (stat(root.c_str(), &st) != 0) return Reason(root, errno);
  if (!S_ISDIR(st.st_mode)) return Reason(root, ENOTDIR);
  // Part by part from the top: lstat sees a link itself, and mkdir never
  // follows one at the last part (it fails with EEXIST), so a link is
  // noticed whether it stood there before or appeared meanwhile.
  for (std::size_t at = root.size() + 1; at <= folder.size(); ++at) {
    if (at != folder.size() && folder[at] != '/') continue;
    if (folder[at - 1] == '/') continue;  // "a//b", a trailing separator
    const std::string part = folder.substr(0, at);
    if (lstat(part.c_str(), &st) != 0) {
      if (errno != ENOENT) return Reason(part, errno);
      if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return Reason(part, errno);
      if (lstat(part.c_str(), &st) != 0) return Reason(part, errno);
    }
    if (S_ISLNK(st.st_mode)) return Reason(part, ELOOP);
    if (!S_ISDIR(st.st_mode)) return Reason(part, ENOTDIR);
  }
  return std::nullopt;
}

std::optional<Error> CreateNewFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0) return Reason(path, errno);
  return std::nullopt;
}

std::optional<Error> MoveFileOver(const std::string& from, const std::string& to) {
  struct stat st {};
  if (lstat(to.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Reason(to, EISDIR);
  if (std::rename(from.c_str(), to.c_str()) != 0) return Reason(to, errno);
  return std::nullopt;
}

bool RemoveTree(const std::string& path) {
  // remove_all removes a link as itself and never descends through one.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  struct stat st {};
  return lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

bool RemoveEmptyFolder(const std::string& path) { return rmdir(path.c_str()) == 0; }

long CurrentProcessId() { return static_cast<long>(::getpid()); }

bool ProcessRunning(long pid) {
  if (pid <= 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::optional<std::uint64_t> ProcessStartTime(long pid) {
  if (pid <= 0) return std::nullopt;
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return std::nullopt;
  // "pid (name) state ppid ...": the name may hold blanks and parentheses,
  // so the fields are counted from the last ')'. The start time is field
  // 22, the 20th after the name.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int i = 0; i < 20; ++i)
    if (!(fields >> field)) return std::nullopt;
  std::uint64_t start = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), start);
  if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return start;
}

}  // namespace vessora::platform
