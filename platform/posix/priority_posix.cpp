#include "vessora/platform/priority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#if defined(__linux__)
#include <sys/syscall.h>
#endif

namespace vessora::platform {
namespace {

#if defined(__linux__)
// From linux/ioprio.h, which not every C library installs.
constexpr int kIoprioWhoProcess = 1;
constexpr int kIoprioClassIdle = 3;
constexpr int kIoprioClassShift = 13;
#endif

}  // namespace

std::optional<Error> EnterBackgroundPriority() {
  std::optional<Error> failed;
  // Linux keeps the nice value per thread; `who` 0 is the calling one,
  // which passes it on to the threads and processes it makes from now on.
  errno = 0;
  if (setpriority(PRIO_PROCESS, 0, 19) != 0) failed = LastError();
#if defined(__linux__)
  if (syscall(SYS_ioprio_set, kIoprioWhoProcess, 0, kIoprioClassIdle << kIoprioClassShift) != 0 &&
      !failed)
    failed = LastError();
#endif
  return failed;
}

}  // namespace vessora::platform
