#pragma once

// How texts pass between Qt and the plain C++ core: as UTF-8, file names
// included. The platform layer takes UTF-8 paths on every OS (on Windows it
// widens them for the W calls), so no path goes through the ANSI code page,
// which cannot hold most names outside the user's own script.

#include <QString>
#include <algorithm>
#include <string>

#include "vessora/platform/system.h"

namespace vessora {

inline std::string ToNative(const QString& path) { return path.toStdString(); }

inline QString FromNative(const std::string& path) { return QString::fromStdString(path); }

inline QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// Blank in the old sense: nothing but spaces and control characters.
inline bool IsBlank(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0x20; });
}

// The folder part of a path, with its trailing separator; empty when the
// path names no folder.
inline QString FolderOf(const QString& path) {
  const int cut = path.lastIndexOf(QLatin1Char(platform::PathSeparator()));
  return cut < 0 ? QString() : path.left(cut + 1);
}

// The file name part of a path (after its last separator of this OS).
inline QString FileNameOf(const std::string& path) {
  const std::size_t cut = path.find_last_of(platform::PathSeparator());
  return FromNative(cut == std::string::npos ? path : path.substr(cut + 1));
}

// The extension with its dot ("movie.Mkv" -> ".Mkv"); empty when the file
// name has no dot.
inline QString ExtensionOf(const QString& path) {
  const int slash = path.lastIndexOf(QLatin1Char(platform::PathSeparator()));
  const int dot = path.lastIndexOf(QLatin1Char('.'));
  return dot > slash ? path.mid(dot) : QString();
}

}  // namespace vessora
