#pragma once

// Why opening a file failed, as a value that the window and the command
// line word alike.

#include <string>

namespace vessora {

enum class LoadStatus {
  Loaded,
  Missing,           // nothing at the path
  Folder,            // the path names a folder
  NotAFile,          // a device, a pipe or a socket
  PermissionDenied,  // the system does not let us read the file
  NotMatroska,       // mkvinfo finds no Matroska head in it
  Damaged,           // its structure is broken, or it is cut short before
                     // any item could be read
  ToolFailed,        // mkvinfo itself failed: it could not start, crashed or
                     // reported an error that says nothing about the content
};

struct LoadResult {
  LoadStatus status = LoadStatus::Loaded;
  // ToolFailed: the tool's last error line, or the system's reason it could
  // not start ("mkvmerge" alone when mkvmerge failed without a word, empty
  // when a signal ended it without one: see `signal`). Damaged: what showed it, for the record (the
  // message does not repeat it). NotMatroska: the container mkvmerge's
  // identification takes the file for ("SRT subtitles"), when it knows it.
  // Empty otherwise.
  std::string detail;
  // Loaded only: the file ends before its segment does (a partial download,
  // say) yet the tools read items from it. What is listed and extracted is
  // what they could read; the front ends warn about it.
  bool incomplete = false;
  // ToolFailed: which tool failed, and the signal that ended it when it
  // said nothing (0 otherwise).
  enum class Tool { Mkvinfo, Mkvmerge } tool = Tool::Mkvinfo;
  int signal = 0;
};

// The checks made before any tool runs: Loaded when `path` names a regular
// file that this process may read; else the reason.
[[nodiscard]] LoadResult CheckSourceFile(const std::string& path);

}  // namespace vessora
