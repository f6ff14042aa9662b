#pragma once

// Progress of the application's long operations on its taskbar button.
//
// A process-wide service with two operations that never fail and never
// report anything: where the desktop offers no such facility (on Linux also
// when there is no session bus), both do nothing. Only the UI thread calls
// them. Linux: the launcher-entry signal that docks draw; Windows: the
// shell's ITaskbarList3 on the button of the application's main window.

#include <cstdint>

class QString;

namespace vessora {

// The five progress states, passed as their values 0 to 4.
enum TTaskBarProgressState : unsigned char {
  tbpsNone = 0,
  tbpsIndeterminate = 1,
  tbpsNormal = 2,
  tbpsError = 3,
  tbpsPaused = 4,
};

// Module set-up: connects to the desktop's facility for the application
// whose desktop entry is `desktopFileId` (e.g. "vessora.desktop"; the file
// must be installed under that name for a dock to find our button; Windows
// finds the button by the window and does not use it). Call
// once after the QApplication exists; the program calls it once its window
// is shown, so that the connection does not delay the window, and calls
// before it do nothing. Silent on failure: the module then stays empty.
// With no session bus (see SessionBusAddress) it never starts one.
void InitializeTaskbar(const QString& desktopFileId);

// Module tear-down: clears the indicator and lets go of the facility. Call
// before the QApplication is destroyed.
void FinalizeTaskbar();

// Shows `state`; the last value stays. A value outside the five is ignored.
void SetTaskbarProgressState(TTaskBarProgressState state);
// `completed` of `total` (the callers pass a percentage of 100); the state
// stays. A total of 0 counts as nothing done, `completed` above `total` as
// all done.
void SetTaskbarProgressValue(std::uint64_t completed, std::uint64_t total);

}  // namespace vessora
