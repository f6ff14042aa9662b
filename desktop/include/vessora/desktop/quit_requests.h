#pragma once

// The operating system's requests to end the program delivered as a Qt
// signal on the UI thread, where the program can end the way a close does:
// abort a running tool, tidy up, save, quit. On POSIX: SIGTERM, SIGINT and
// SIGHUP, as a logout, `kill` or Ctrl+C in the starting terminal send them.
// On Windows: the end of the session (log-off, shutdown), which Windows asks
// of the program with WM_QUERYENDSESSION and after which it ends the
// process; the signal is emitted before the program answers. (A close from
// outside is WM_CLOSE there, an ordinary close of the window.)

#include <QObject>

namespace vessora {

class QuitRequests : public QObject {
  Q_OBJECT

 public:
  // Takes over the requests for the whole process for this object's life;
  // one object at a time. Until then the OS's default (ending at once)
  // applies, and it applies again after the object is gone.
  explicit QuitRequests(QObject* parent = nullptr);
  ~QuitRequests() override;

 signals:
  // Emitted on the UI thread once per request; `code` is the signal number
  // (0 where the OS gives none, as on Windows).
  void requested(int code);

 private:
  struct Impl;
  Impl* FImpl;
};

}  // namespace vessora
