// No suspend during a run on Windows: SetThreadExecutionState keeps the
// system awake for as long as the calling thread's ES_CONTINUOUS state
// holds ES_SYSTEM_REQUIRED (or the thread ends). Every KeepAwake is made and
// destroyed on the UI thread, so the state is set and cleared there.

#include <windows.h>

#include "vessora/desktop/keep_awake.h"

namespace vessora {
namespace {

int gHolders = 0;

}  // namespace

KeepAwake::KeepAwake() {
  // ES_DISPLAY_REQUIRED is left out: the screen may go dark as usual.
  if (gHolders++ == 0) SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
}

KeepAwake::~KeepAwake() {
  if (--gHolders == 0) SetThreadExecutionState(ES_CONTINUOUS);
}

bool KeepAwake::Held() { return gHolders > 0; }

}  // namespace vessora
