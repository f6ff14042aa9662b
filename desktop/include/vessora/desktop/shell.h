#pragma once

// The desktop's handlers for web pages and folders, and its default beep.

class QUrl;

namespace vessora {

// Opens `url` with what the desktop offers for it: a web page in the
// browser, a local folder or file (a file: URL) in the file manager or its
// program. Returns at once, true when the desktop took it; nothing is
// reported to the user on failure. Call on the UI thread.
bool OpenWithDesktop(const QUrl& url);

// The desktop's default beep (on Windows the MB_OK sound).
void DefaultBeep();

}  // namespace vessora
