#include "vessora/platform/termination.h"

#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace vessora::platform {

void OnTerminationRequest(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Restarted system calls: a request must not make an unrelated read or
  // wait elsewhere in the program fail with EINTR.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

void CleanUpFinished() {}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace vessora::platform
