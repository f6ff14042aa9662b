#pragma once

// Keeps the system from suspending while a run (one file or a batch) is
// active, so that a long extraction is not cut off by the power settings.
// The screen may still blank and lock.
//
// A process-wide service that never fails and never reports anything: where
// the desktop offers no such facility (on Linux: no session bus, or no
// desktop portal on it), holding a KeepAwake does nothing. Only the UI
// thread makes and destroys them. Linux: the desktop portal's
// org.freedesktop.portal.Inhibit with the suspend flag; Windows:
// SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED) on the UI
// thread.

namespace vessora {

// While at least one KeepAwake lives, the system is asked not to suspend;
// when the last one goes, the request is withdrawn. Any number may be held
// at a time (the main window's run and the batch window's run).
class KeepAwake {
 public:
  KeepAwake();
  ~KeepAwake();
  KeepAwake(const KeepAwake&) = delete;
  KeepAwake& operator=(const KeepAwake&) = delete;

  // True while any KeepAwake lives in this process.
  static bool Held();
};

}  // namespace vessora
