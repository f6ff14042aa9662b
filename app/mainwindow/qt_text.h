#pragma once

// How texts pass between Qt and the plain C++ core: as UTF-8, file names
// included. The platform layer takes UTF-8 paths on every OS (on Windows it
// widens them for the W calls), so no path goes through the ANSI code page,
// which cannot hold most names outside the user's own script.

#include <QString>
#include <string>

namespace vessora {

inline std::string ToNative(const QString& path) { return path.toStdString(); }

inline QString FromNative(const std::string& path) { return QString::fromStdString(path); }

inline QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace vessora
