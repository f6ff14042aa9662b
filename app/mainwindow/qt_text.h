#pragma once

// How texts pass between Qt and the plain C++ core: file names as the bytes
// the OS uses, everything else as UTF-8.

#include <QFile>
#include <QString>
#include <string>

namespace vessora {

inline std::string ToNative(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

inline QString FromNative(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

inline QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace vessora
