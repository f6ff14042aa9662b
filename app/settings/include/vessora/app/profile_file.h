#pragma once

// The settings file: a Windows-profile (INI) file read and written key by
// key, which keeps the keys and comments it does not know.
//
// Value rules: integers are written in decimal and read as decimal or, with
// a "0x" prefix, hexadecimal of at most eight digits, taken as the 32-bit
// pattern it spells ("0xFFFFFFFF" is -1); anything else, a decimal number
// outside the range of int included, counts as missing. Booleans are
// written "1"/"0" and read as integers, any non-zero value being true.
// Strings are written as they are and cut after 2047 characters (code
// points; a UTF-8 sequence is never split) when read.

#include <memory>
#include <string>
#include <vector>

namespace vessora {

class ProfileFile {
 public:
  // Reads `path` if it exists; a missing or unreadable file reads as empty.
  // With a `fallback`, that file is read instead when it exists and nothing
  // stands at `path`, and Save() writes there when it cannot write `path`
  // (see Save).
  explicit ProfileFile(std::string path, std::string fallback = {});
  ~ProfileFile();
  ProfileFile(const ProfileFile&) = delete;
  ProfileFile& operator=(const ProfileFile&) = delete;

  // The file the values were read from: `path`, or the fallback when it was
  // read instead.
  const std::string& Path() const;

  // Section and key names must not contain "[", "]", "=" or line breaks.
  int ReadInteger(const char* section, const char* key, int defaultValue) const;
  bool ReadBool(const char* section, const char* key, bool defaultValue) const;
  std::string ReadString(const char* section, const char* key,
                         const std::string& defaultValue) const;

  void WriteInteger(const char* section, const char* key, int value);
  void WriteBool(const char* section, const char* key, bool value);
  // A line break cannot be stored in a profile line; the value is cut
  // before the first one.
  void WriteString(const char* section, const char* key, const std::string& value);

  // The sections the file holds, in the file's order.
  std::vector<std::string> Sections() const;
  // Takes the section and all its keys out (nothing when there is none).
  void RemoveSection(const char* section);

  // Writes the whole file atomically: a temporary file beside it, flushed,
  // then renamed over it, so a failed save leaves the old file untouched.
  // Creates the file's folder when it is missing and keeps the old file's
  // permission bits. Refuses to save over a file that exists but could not
  // be read, which would lose the keys it holds. When `path` cannot be
  // written and nothing stands there, the fallback (if any) is written
  // instead; a file at `path` that cannot be replaced is a failure, since
  // it would still be read first next time.
  // Returns false (with the system's reason in `error`) when it failed.
  bool Save(std::string* error = nullptr);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The settings file's own name, wherever it lies.
inline constexpr const char* kSettingsFileName = "vessora.ini";

// Where the settings live. On Linux: $XDG_CONFIG_HOME/vessora/vessora.ini
// (default ~/.config/vessora/vessora.ini), so that an installed program
// never writes into its bin/ folder; "vessora.ini" beside the executable
// only when that file already exists there (a portable copy the user made
// by putting the file there). The folder need not exist yet; Save() creates
// it. On Windows: "vessora.ini" beside the executable, with
// SettingsFallbackPath() as the ProfileFile's fallback. Nothing is written
// to find this out (a probe file in the program's folder would trip
// Windows' Controlled Folder Access on every start).
std::string SettingsFilePath();

// The fallback of the settings file: on Windows
// %APPDATA%\Vessora\vessora.ini (read while no file lies beside the
// executable, written when one cannot be made there); empty on Linux and
// where %APPDATA% is not an absolute path.
std::string SettingsFallbackPath();

// The facts SettingsFilePath() decides by, gathered from the running system.
struct SettingsLocation {
  std::string executableFolder;   // with or without a trailing separator
  bool fileBesideExecutable = false;  // "vessora.ini" exists in that folder
  std::string configHome;         // $XDG_CONFIG_HOME; used only if absolute
  std::string home;               // the user's home folder
};

// The decision of SettingsFilePath() without looking at the system. When no
// configuration folder can be named (no usable $XDG_CONFIG_HOME and no home
// folder), the file beside the executable is returned anyway, so that a
// save fails visibly instead of writing to an unexpected place.
std::string ChooseSettingsFilePath(const SettingsLocation& location);

}  // namespace vessora
