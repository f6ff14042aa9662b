#pragma once

// The main window's status line: one plain text area (a label, not
// showMessage, so that nothing else the status bar does can replace the
// text, and long texts never widen the window), the "打开输出目录" link
// shown after a successful run, and the run's percentage, shown only during
// a run.

class QLabel;
class QProgressBar;
class QStatusBar;

namespace vessora {

struct StatusLine {
  QLabel* text = nullptr;        // "StatusText"
  QLabel* openFolder = nullptr;  // "OpenFolderLink", hidden; its link is "folder"
  QProgressBar* progress = nullptr;  // "ProgressBar", 0..100, hidden
};

// Adds the three parts to `bar`, which owns them.
StatusLine AddStatusLine(QStatusBar* bar);

}  // namespace vessora
