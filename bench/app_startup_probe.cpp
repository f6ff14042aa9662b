// Times how long a program takes from its launch until its first top-level
// window is mapped on the X display, or first drawn on, or until the
// program first writes to its standard output; then ends it.
//
//   vessora_bench_startup [--painted | --output] RUNS PROGRAM [ARGS...]
//
// Prints one line: the median, minimum and maximum in milliseconds. Run it
// on a display without a window manager, where a top-level window is a
// direct child of the root and its MapNotify is the moment it is shown.
// --painted waits for the first drawing into such a window (the X DAMAGE
// extension reports it); --output for the first byte the program writes
// (the window prints its item list once it is filled with
// VESSORA_PRINT_ITEMS set).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

enum class Until { Mapped, Painted, Output };

// Returns the milliseconds to the moment `until` names, or -1.
double TimeOneRun(xcb_connection_t* c, char** argv, Until until, std::uint8_t damageEvent) {
  int out[2] = {-1, -1};
  if (until == Until::Output && pipe(out) != 0) return -1;
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (out[1] >= 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
    }
    execvp(argv[0], argv);
    _exit(127);
  }
  double ms = -1;
  if (until == Until::Output) {
    close(out[1]);
    char byte;
    const ssize_t got = read(out[0], &byte, 1);
    if (got >= 0) ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    close(out[0]);
  }
  while (until != Until::Output) {
    xcb_generic_event_t* event = xcb_wait_for_event(c);
    if (!event) break;
    const std::uint8_t type = event->response_type & 0x7f;
    bool done = false;
    if (until == Until::Mapped) {
      done = type == XCB_MAP_NOTIFY &&
             !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
    } else if (type == XCB_CREATE_NOTIFY) {
      const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
      if (!created->override_redirect) {
        xcb_damage_create(c, xcb_generate_id(c), created->window,
                          XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(c);
      }
    } else {
      done = type == damageEvent + XCB_DAMAGE_NOTIFY;
    }
    std::free(event);
    if (done) {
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
  Until until = Until::Mapped;
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "--painted") == 0) until = Until::Painted, first = 2;
  if (argc > 1 && std::strcmp(argv[1], "--output") == 0) until = Until::Output, first = 2;
  if (argc < first + 2) {
    std::fprintf(stderr, "usage: %s [--painted | --output] RUNS PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[first]);
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  std::uint8_t damageEvent = 0;
  if (until == Until::Painted) {
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) {
      std::fprintf(stderr, "no DAMAGE extension\n");
      return 2;
    }
    damageEvent = damage->first_event;
    std::free(xcb_damage_query_version_reply(
        c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
  }
  xcb_flush(c);

  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double ms = TimeOneRun(c, argv + first + 1, until, damageEvent);
    if (ms < 0) return 1;
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  std::printf("median %.1f ms  min %.1f  max %.1f  (%d runs)\n", times[times.size() / 2],
              times.front(), times.back(), runs);
  xcb_disconnect(c);
  return 0;
}
