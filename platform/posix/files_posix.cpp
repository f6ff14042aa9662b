#include "vessora/platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace vessora::platform {
namespace {

Error Reason(const std::string& path, int error) {
  return SystemError(static_cast<unsigned long>(error), path);
}

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A file reached through a symbolic link stays a link: the new contents go
// to the file it names.
std::string ResolveTarget(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string resolved(real);
  std::free(real);
  return resolved;
}

std::string ParentFolder(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void SyncFolder(const std::string& folder) {
  // Makes the rename itself durable; a folder that cannot be synced still
  // holds a complete file, so a failure here is not reported.
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::optional<Error> ReadWholeFile(const std::string& path, std::string* data) {
  // O_NONBLOCK: a FIFO at the path must not hang the program at start-up.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    return Reason(path, errno);
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return Reason(path, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  }
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      Error reason = Reason(path, errno);
      close(fd);
      return reason;
    }
    data->append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return std::nullopt;
}

std::optional<Error> ReplaceFileAtomically(const std::string& path, const std::string& contents) {
  const std::string target = ResolveTarget(path);
  const std::string folder = ParentFolder(target);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Reason(folder, ec.value());

  // mkstemp alone would leave 0600: a new file gets the usual rw-r--r--, a
  // replaced one keeps its own bits.
  mode_t mode = 0644;
  struct stat old {};
  if (stat(target.c_str(), &old) == 0) mode = old.st_mode & 07777;

  std::vector<char> temporary(target.begin(), target.end());
  const std::string suffix = ".XXXXXX";
  temporary.insert(temporary.end(), suffix.begin(), suffix.end());
  temporary.push_back('\0');
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Reason(folder, errno);

  auto fail = [&] {
    int saved = errno;
    if (fd >= 0) close(fd);
    unlink(temporary.data());
    return Reason(temporary.data(), saved);
  };
  if (!WriteAll(fd, contents)) return fail();
  if (fchmod(fd, mode) != 0) return fail();
  if (fsync(fd) != 0) return fail();
  int closed = close(fd);
  fd = -1;
  if (closed != 0) return fail();
  if (rename(temporary.data(), target.c_str()) != 0) {
    int saved = errno;
    unlink(temporary.data());
    return Reason(target, saved);
  }
  SyncFolder(folder);
  return std::nullopt;
}

bool FolderWritable(const std::string& folder) {
  return !folder.empty() && access(folder.c_str(), W_OK) == 0;
}

std::string WriteTemporaryFile(std::string_view prefix, std::string_view suffix,
                               const std::string& contents, Error* error) {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string path = tmpdir != nullptr && tmpdir[0] == '/' ? tmpdir : "/tmp";
  if (path.back() != '/') path += '/';
  path.append(prefix).append("XXXXXX").append(suffix);
  // mkostemps: O_EXCL and mode 0600, so no other user can read or swap it.
  const int fd = mkostemps(path.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = Reason(path, errno);
    return {};
  }
  const bool written = WriteAll(fd, contents);
  const int writeError = errno;
  if (close(fd) != 0 || !written) {
    if (error) *error = Reason(path, written ? errno : writeError);
    unlink(path.c_str());
    return {};
  }
  return path;
}

}  // namespace vessora::platform
