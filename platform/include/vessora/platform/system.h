#pragma once

// Files, folders and facts about the running system that differ per OS.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vessora::platform {

// The path separator of this OS ('/' on POSIX).
char PathSeparator();

// The line end of this OS's text files and scripts ("\n" on POSIX, "\r\n"
// on Windows): what text meant for a shell or an editor is joined with.
const char* LineEnd();

// The folder of the running executable, ending in a path separator; empty
// when it cannot be found out.
std::string ApplicationFolder();

// The executable file name of a tool on this OS: "mkvinfo" -> "mkvinfo"
// (POSIX) or "mkvinfo.exe" (Windows).
std::string ExecutableName(std::string_view tool);

// The value the MKVToolNix tools accept for English messages.
std::string EnglishUiLanguage();

// True when `path` names an existing regular file (a folder does not count).
bool FileExists(const std::string& path);

// True when `path` names an existing folder.
bool DirectoryExists(const std::string& path);

// What stands at a path (links followed).
enum class PathKind {
  Missing,  // nothing, or a path that cannot be looked at
  File,     // a regular file
  Folder,
  Other,    // a device, a pipe, a socket
};
PathKind KindOfPath(const std::string& path);

// False when the system refuses to open the file at `path` for reading
// because of its permissions (mode bits, ACLs, security modules; some kernel
// files refuse root too); true otherwise, also when opening fails for
// another reason, which the caller learns from whatever reads it.
bool ReadPermitted(const std::string& path);

// True when the system will not say what stands at `path` because of
// permissions: a folder on the way may not be searched (or the entry
// itself may not be looked at). KindOfPath then says Missing, which is
// not what the user must be told.
bool LookUpDenied(const std::string& path);

// The bytes this user may still write on the file system that holds
// `folder`; -1 when it cannot be told.
std::int64_t AvailableSpace(const std::string& folder);

// `path` made absolute against the current folder. Symbolic links are not
// resolved; "." and ".." are removed only where that names the same existing
// file. An empty path stays empty.
std::string AbsolutePath(const std::string& path);

// The form in which an absolute `path` goes on a tool's command line. On
// Windows a path too long for the plain form (beyond MAX_PATH for a file,
// 12 less for a folder) gets its \\?\ form, which the MKVToolNix tools
// open whatever the system's long-path policy; shorter paths stay as they
// are, so that command lines read as usual. As it is on POSIX.
std::string ToolPath(const std::string& path);

// True when `folder` (ending in a path separator) holds both MKVToolNix
// tools as files.
bool HoldsBothTools(const std::string& folder);

// The folder that holds both MKVToolNix tools: the application's folder when
// both lie there, else the first folder on PATH that holds both (only
// absolute entries count), and on Windows then the folder the suite's
// installer recorded (the App Paths key of mkvtoolnix-gui.exe, per user,
// then for the machine), then %ProgramFiles%\MKVToolNix or
// %ProgramFiles(x86)%\MKVToolNix, its default. Ends in a path separator;
// empty when no folder holds both.
std::string FindToolFolder();

// The file version number of an executable (major<<24 + minor<<16 +
// release<<8 + build, added without masking). Our own executable gives the
// project version; a tool of the MKVToolNix suite gives the version it
// prints for --version. On Windows the number comes from the version
// resource's root block, and --version is asked only of an .exe without
// one. A missing or unreadable file gives 0.
std::uint32_t FileVersionNumber(const std::string& executablePath);

// True when anything stands at `path`: a file, a folder, a device, or a
// symbolic link (even one that leads nowhere). An empty path gives false.
bool PathTaken(const std::string& path);

// Removes the file (or symbolic link) at `path`; never a folder. Returns
// true when it is gone afterwards.
bool RemoveFile(const std::string& path);

// At most the first `maxBytes` bytes of the file at `path`; empty when it
// cannot be read.
std::string ReadFileStart(const std::string& path, std::size_t maxBytes);

// The program's arguments after its own name, in UTF-8. On Windows they
// come from the wide command line, so that no character is lost to the
// ANSI code page; on POSIX they are argv as it is.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The moment `msSinceEpoch` (ms since 1970-01-01 UTC) on the user's wall
// clock, in the system's time zone with its daylight saving time of that
// day, as "YYYY-MM-DD HH:MM:SS"; empty when the system cannot convert it.
std::string LocalTimeText(std::int64_t msSinceEpoch);

// Lets UTF-8 written to the standard streams show as such when they are a
// console (Windows: the console's output code page, put back as it was
// when the program ends); nothing on POSIX, where the terminal decides.
void PrepareConsoleOutput();

}  // namespace vessora::platform
