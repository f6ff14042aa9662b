#pragma once

// The operating system's requests to end the program (on POSIX: SIGTERM,
// SIGINT and SIGHUP, as a logout, `kill` or Ctrl+C in the starting terminal
// send them) delivered as a Qt signal on the UI thread, where the program can
// end the way a close does: abort a running tool, tidy up, save, quit.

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
  // (0 where the OS gives none).
  void requested(int code);

 private:
  struct Impl;
  Impl* FImpl;
};

}  // namespace vessora
