#pragma once

// Why opening a file failed, and the one text that the window and the
// command line both show for it.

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
  // ToolFailed: mkvinfo's last error line, or why it could not start or the
  // signal that ended it. Damaged: what showed it, for the record (the
  // message does not repeat it). NotMatroska: the container mkvmerge's
  // identification takes the file for ("SRT subtitles"), when it knows it.
  // Empty otherwise.
  std::string detail;
  // Loaded only: the file ends before its segment does (a partial download,
  // say) yet the tools read items from it. What is listed and extracted is
  // what they could read; the front ends warn with kIncompleteFileNote.
  bool incomplete = false;
};

// The checks made before any tool runs: Loaded when `path` names a regular
// file that this process may read; else the reason.
LoadResult CheckSourceFile(const std::string& path);

// The message for a failed load (UTF-8): "文件不存在！", "这是一个文件夹，不是
// 文件！", "没有读取该文件的权限！", "文件已损坏或不完整！", "mkvinfo 出错:
// <detail>", "这不是 Matroska 文件（mkvmerge 识别为 <detail>）！" and so on.
// Empty for Loaded.
std::string LoadFailureMessage(const LoadResult& result);

// Said (in the window's status line, on the command line's standard error)
// when the item list was built from mkvmerge's identification because the
// report disagreed with it.
inline constexpr const char kListedFromIdentificationNote[] =
    "文件报告与 mkvmerge 的识别结果不一致，已按 mkvmerge 的识别结果列出。";

// Said (in the window's status line, on the command line's standard error,
// beside a batch file) when a file that is cut short was loaded all the same.
inline constexpr const char kIncompleteFileNote[] =
    "文件不完整（可能未下载完），只列出了工具能读到的部分。";

}  // namespace vessora
