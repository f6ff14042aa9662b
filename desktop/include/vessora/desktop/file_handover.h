#pragma once

// Several files opened together from the file manager open in one batch
// window.
//
// Explorer runs a verb of the form "vessora.exe" "%1" once per selected
// file: one process each, started one right after the other. The first of
// them gathers the files of the others: a process started with one file
// while another one gathers hands its file over and ends without a window.
// The gathering process takes files for a few seconds after its start, then
// no more, so that a file opened later gets a window of its own as usual.
//
// Windows: a named object per session tells whether a process gathers, and
// the files come as WM_COPYDATA to a message-only window of its own. Linux:
// the file managers pass every selected file to one process (the desktop
// entry's %F), so nothing is gathered and nothing is handed over.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace vessora {

class FileHandover {
 public:
  // Call before the QApplication exists, with the program's arguments after
  // its name. Only a process with exactly one argument takes part: it hands
  // the argument (made absolute) over, or gathers for `gatherMilliseconds`.
  // `channel` names the meeting place; processes meet only on the same one.
  explicit FileHandover(const QStringList& arguments, int gatherMilliseconds = 3000,
                        const QString& channel = QStringLiteral("Vessora"));
  ~FileHandover();
  FileHandover(const FileHandover&) = delete;
  FileHandover& operator=(const FileHandover&) = delete;

  // True when this process's file went to the gathering process: the
  // program must end now, without a window.
  bool HandedOver() const;

  // Passes the files handed to this process (those that came already, then
  // each one as it comes) to `onFiles`, on the calling thread, which must
  // run the Qt event loop. Call once, after the QApplication exists; the
  // object must outlive the event loop.
  void Deliver(std::function<void(const QStringList& files)> onFiles);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vessora
