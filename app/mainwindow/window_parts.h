#pragma once

// Parts of the main window that are made the same way every time: its
// status line, its buttons bound to actions, its local digit shortcuts, and
// the look of its path fields.
//
// The status line: one plain text area (a label, not
// showMessage, so that nothing else the status bar does can replace the
// text, and long texts never widen the window), the "打开输出目录" link
// shown after a successful run, and the run's percentage, shown only during
// a run.

#include <functional>
#include <initializer_list>
#include <utility>

class QAbstractButton;
class QAction;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStatusBar;
class QWidget;

namespace vessora {

struct StatusLine {
  QLabel* text = nullptr;        // "StatusText"
  QLabel* openFolder = nullptr;  // "OpenFolderLink", hidden; its link is "folder"
  QProgressBar* progress = nullptr;  // "ProgressBar", 0..100, hidden
};

// Adds the three parts to `bar`, which owns them.
StatusLine AddStatusLine(QStatusBar* bar);

// Binds each button to its action on `window`: a click triggers the
// action, the button's tooltip is the action's hint with the shortcut that
// does the same ("打开需处理的文件 (Ctrl+I)", following the action's changes,
// a new language among them), and the action's shortcut
// works in the whole window. The buttons do not follow the actions' enabled
// state: a run disables the buttons while the shortcuts go on working.
void BindButtonsToActions(QWidget* window,
                          std::initializer_list<std::pair<QAbstractButton*, QAction*>> bound);

// Ctrl+1 ... Ctrl+9 as actions of `window` ("atnToggleLine1" ...), acting
// while it has the focus; each calls `toggle` with its digit.
void AddDigitShortcuts(QWidget* window, const std::function<void(int)>& toggle);

// Fields that only show paths (they arrive through dialogs, drops, the
// command line and the settings) look like the labels of a form.
void ShowAsFormLabels(std::initializer_list<QLineEdit*> edits);

}  // namespace vessora
