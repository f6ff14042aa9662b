// Windows: the shell's "open" verb, which starts the user's browser for a
// web page and Explorer for a folder, and the MB_OK sound of the sound
// scheme (MessageBeep, which plays it asynchronously).

#include <windows.h>
#include <shellapi.h>

#include <QDir>
#include <QString>
#include <QUrl>

#include "vessora/desktop/shell.h"

namespace vessora {

bool OpenWithDesktop(const QUrl& url) {
  // The shell takes a path for a local folder or file, and an address (with
  // its escapes as they are) for everything else.
  const QString target = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile())
                                           : url.toString(QUrl::FullyEncoded);
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t*>(target.utf16()), nullptr,
                    nullptr, SW_SHOWNORMAL));
  // Values above 32 mean success; the lower ones are error codes.
  return result > 32;
}

void DefaultBeep() { MessageBeep(MB_OK); }

}  // namespace vessora
