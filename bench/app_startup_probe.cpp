// Times how long a program takes from its launch until its first top-level
// window is mapped on the X display, then ends it.
//
//   vessora_bench_startup RUNS PROGRAM [ARGS...]
//
// Prints one line: the median, minimum and maximum in milliseconds. Run it
// on a display without a window manager, where a top-level window is a
// direct child of the root and its MapNotify is the moment it is shown.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Returns the milliseconds to the first mapped window, or -1.
double TimeOneRun(xcb_connection_t* c, char** argv) {
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[0], argv);
    _exit(127);
  }
  double ms = -1;
  while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
    const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                        !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
    std::free(event);
    if (mapped) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
  }
  // SIGKILL: the program must not get to write its settings.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  // Drop the unmap/destroy events of the ended run.
  xcb_flush(c);
  usleep(100 * 1000);
  while (xcb_generic_event_t* event = xcb_poll_for_event(c)) std::free(event);
  return ms;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s RUNS PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c);

  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double ms = TimeOneRun(c, argv + 2);
    if (ms < 0) return 1;
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  std::printf("median %.1f ms  min %.1f  max %.1f  (%d runs)\n", times[times.size() / 2],
              times.front(), times.back(), runs);
  xcb_disconnect(c);
  return 0;
}
