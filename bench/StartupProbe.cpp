// Times one start of a windowed program under an X server: from the exec
// to the moment the program first draws into a top-level window it has
// mapped, watched through the X DAMAGE extension. Then ends the program and
// reports its peak resident memory.
//
// Usage: startup_probe PROGRAM [ARGUMENT...]
// Prints one line: "<milliseconds> <peak resident KiB>". Exits non-zero
// with one sentence on stderr when the program does not draw in time.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto TimeLimit = std::chrono::seconds(20);

int Fail(const char* Message) {
  std::fprintf(stderr, "startup_probe: %s\n", Message);
  return 1;
}

pid_t Start(char** Argv) {
  const pid_t Pid = fork();
  if (Pid == 0) {
    execvp(Argv[0], Argv);
    _exit(127);
  }
  return Pid;
}

long StopAndReadPeakKiB(pid_t Pid) {
  kill(Pid, SIGTERM);
  int Status = 0;
  rusage Usage{};
  wait4(Pid, &Status, 0, &Usage);
  return Usage.ru_maxrss;
}

}  // namespace

int main(int Argc, char** Argv) {
  if (Argc < 2)
    return Fail("give the program to start.");
  xcb_connection_t* X = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(X))
    return Fail("cannot open the display named by DISPLAY.");
  const xcb_query_extension_reply_t* Damage = xcb_get_extension_data(X, &xcb_damage_id);
  if (Damage == nullptr || !Damage->present)
    return Fail("the X server has no DAMAGE extension.");
  std::free(xcb_damage_query_version_reply(X, xcb_damage_query_version(X, 1, 1), nullptr));

  const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(X)).data->root;
  const uint32_t RootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(X, Root, XCB_CW_EVENT_MASK, &RootEvents);
  xcb_flush(X);

  const Clock::time_point Begin = Clock::now();
  const pid_t Pid = Start(Argv + 1);
  std::set<xcb_window_t> Mapped;
  bool Drawn = false;
  while (!Drawn && Clock::now() - Begin < TimeLimit) {
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> Event(xcb_poll_for_event(X),
                                                                     &std::free);
    if (!Event) {
      if (xcb_connection_has_error(X))
        break;
      usleep(200);
      continue;
    }
    const uint8_t Type = Event->response_type & 0x7f;
    if (Type == XCB_CREATE_NOTIFY) {
      // Watch every new top-level window before it can be mapped and drawn.
      const auto* Created = reinterpret_cast<xcb_create_notify_event_t*>(Event.get());
      xcb_damage_create(X, xcb_generate_id(X), Created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
      xcb_flush(X);
    } else if (Type == XCB_MAP_NOTIFY) {
      Mapped.insert(reinterpret_cast<xcb_map_notify_event_t*>(Event.get())->window);
    } else if (Type == Damage->first_event + XCB_DAMAGE_NOTIFY) {
      const auto* Notify = reinterpret_cast<xcb_damage_notify_event_t*>(Event.get());
      Drawn = Mapped.count(Notify->drawable) != 0;
    }
  }
  const double Milliseconds =
      std::chrono::duration<double, std::milli>(Clock::now() - Begin).count();
  const long PeakKiB = StopAndReadPeakKiB(Pid);
  xcb_disconnect(X);
  if (!Drawn)
    return Fail("the program did not draw a mapped window in time.");
  std::printf("%.1f %ld\n", Milliseconds, PeakKiB);
  return 0;
}
