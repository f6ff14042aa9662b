// Windows has no session bus: the desktop services reach the shell directly
// (COM, user32), and nothing of the program speaks D-Bus.

#include "vessora/desktop/session_bus.h"

namespace vessora {

std::string SessionBusAddress() { return {}; }

void UseOnlyARunningSessionBus() {}

std::string StandardSessionBusAddress(const std::string& /*runtimeDir*/, unsigned /*userId*/) {
  return {};
}

}  // namespace vessora
