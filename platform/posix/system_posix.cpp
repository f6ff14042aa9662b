#include "vessora/platform/system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "vessora/platform/command_line.h"
#include "vessora/platform/process.h"
#include "vessora/platform/version.h"
#include "vessora/version.h"

namespace vessora::platform {
namespace {

std::string WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string OwnExecutablePath() {
  std::vector<char> buffer(4096);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size())
      return std::string(buffer.data(), static_cast<std::size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

char PathSeparator() { return '/'; }

const char* LineEnd() { return "\n"; }

std::string ApplicationFolder() {
  std::string exe = OwnExecutablePath();
  std::size_t slash = exe.rfind('/');
  // Unknown (no /proc): never fall back to the working folder, which is no
  // more trustworthy a place for the tools than a relative PATH entry.
  if (slash == std::string::npos) return {};
  return exe.substr(0, slash + 1);
}

std::string ExecutableName(std::string_view tool) { return std::string(tool); }

// Unix builds of MKVToolNix know no plain "en" and refuse to start with it.
std::string EnglishUiLanguage() { return "en_US"; }

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

PathKind KindOfPath(const std::string& path) {
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) return PathKind::Missing;
  if (S_ISREG(st.st_mode)) return PathKind::File;
  if (S_ISDIR(st.st_mode)) return PathKind::Folder;
  return PathKind::Other;
}

bool ReadPermitted(const std::string& path) {
  // Opening is the only true test: access() ignores what a file system or a
  // security module decides at open time. Non-blocking, so a pipe cannot
  // hold us up; nothing is read.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0) {
    close(fd);
    return true;
  }
  return errno != EACCES && errno != EPERM;
}

bool LookUpDenied(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) != 0 && (errno == EACCES || errno == EPERM);
}

std::int64_t AvailableSpace(const std::string& folder) {
  struct statvfs fs {};
  // A file system without blocks (/proc, /sys) holds no files to fill it.
  if (folder.empty() || statvfs(folder.c_str(), &fs) != 0 || fs.f_blocks == 0) return -1;
  return static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty()) return {};
  std::error_code ec;
  auto absolute = std::filesystem::absolute(path, ec);
  if (ec) return path;
  // "a/./b" and "x/../b" are tidied up only when the tidy path names the same
  // file: with x a symbolic link, "x/.." is not the folder holding x.
  auto normal = absolute.lexically_normal();
  if (normal == absolute || std::filesystem::equivalent(absolute, normal, ec))
    return normal.string();
  return absolute.string();
}

std::string ToolPath(const std::string& path) { return path; }

bool HoldsBothTools(const std::string& folder) {
  return FileExists(folder + ExecutableName("mkvinfo")) &&
         FileExists(folder + ExecutableName("mkvextract"));
}

std::string FindToolFolder() {
  std::string appFolder = ApplicationFolder();
  if (!appFolder.empty() && HoldsBothTools(appFolder)) return appFolder;
  const char* pathEnv = std::getenv("PATH");
  if (!pathEnv) return {};
  std::string_view rest(pathEnv);
  while (true) {
    std::size_t colon = rest.find(':');
    std::string_view entry = rest.substr(0, colon);
    // An empty entry means the current folder; we only trust absolute ones,
    // so a hostile working folder can never supply the tools.
    if (!entry.empty() && entry.front() == '/') {
      std::string folder = WithSeparator(std::string(entry));
      if (HoldsBothTools(folder)) return folder;
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return {};
}

std::uint32_t FileVersionNumber(const std::string& executablePath) {
  if (!FileExists(executablePath)) return 0;
  std::error_code ec;
  if (std::filesystem::equivalent(executablePath, OwnExecutablePath(), ec))
    return PackVersion(VESSORA_VERSION_MAJOR, VESSORA_VERSION_MINOR,
                       VESSORA_VERSION_PATCH, VESSORA_VERSION_TWEAK);
  if (access(executablePath.c_str(), X_OK) != 0) return 0;
  CaptureResult run = ExecuteAndCapture(QuoteArgument(executablePath) + " --version");
  if (!run.started) return 0;
  return ParseToolVersion(run.output);
}

bool PathTaken(const std::string& path) {
  struct stat st {};
  return !path.empty() && lstat(path.c_str(), &st) == 0;
}

bool RemoveFile(const std::string& path) {
  if (path.empty()) return false;
  if (unlink(path.c_str()) == 0) return true;
  return !PathTaken(path);
}

std::string ReadFileStart(const std::string& path, std::size_t maxBytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {};
  std::string text(maxBytes, '\0');
  std::size_t got = 0;
  while (got < maxBytes) {
    const ssize_t n = read(fd, text.data() + got, maxBytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  text.resize(got);
  return text;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  if (argc < 1) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

void PrepareConsoleOutput() {}

std::string LocalTimeText(std::int64_t msSinceEpoch) {
  // Whole seconds toward the past, so that 1.5 s before the epoch is
  // 23:59:58, as a clock showed it.
  std::int64_t seconds = msSinceEpoch / 1000;
  if (msSinceEpoch % 1000 < 0) --seconds;
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return {};
  char text[64];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return std::string(text, length);
}

}  // namespace vessora::platform
