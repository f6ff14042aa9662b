#include "vessora/desktop/quit_requests.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>

#include "vessora/platform/termination.h"

namespace vessora {
namespace {

// The write end the signal handler uses; -1 while no object listens. A
// handler may do little more than write(2): the self-pipe carries the
// request over to the event loop.
std::atomic<int> gWriteEnd{-1};

extern "C" void OnRequest(int signal) {
  const int saved = errno;
  const int fd = gWriteEnd.load();
  if (fd >= 0) {
    const auto code = static_cast<unsigned char>(signal);
    // A full socket means requests are already waiting; one more adds nothing.
    [[maybe_unused]] ssize_t n = write(fd, &code, 1);
  }
  errno = saved;
}

}  // namespace

struct QuitRequests::Impl {
  int fds[2] = {-1, -1};
  QSocketNotifier* notifier = nullptr;
};

QuitRequests::QuitRequests(QObject* parent) : QObject(parent), FImpl(new Impl) {
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, FImpl->fds) != 0) return;
  gWriteEnd = FImpl->fds[0];
  FImpl->notifier = new QSocketNotifier(FImpl->fds[1], QSocketNotifier::Read, this);
  connect(FImpl->notifier, &QSocketNotifier::activated, this, [this] {
    unsigned char codes[64];
    ssize_t n;
    while ((n = read(FImpl->fds[1], codes, sizeof codes)) > 0)
      for (ssize_t i = 0; i < n; ++i) emit requested(codes[i]);
  });
  platform::OnTerminationRequest(OnRequest);
}

QuitRequests::~QuitRequests() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
  gWriteEnd = -1;
  delete FImpl->notifier;
  for (int fd : FImpl->fds)
    if (fd >= 0) close(fd);
  delete FImpl;
}

}  // namespace vessora
