#include "commandcom/win32/StopEvents.h"

#include <windows.h>

#include <atomic>

namespace {

HANDLE Stop = nullptr;
std::atomic<TStop> Reason{TStop::None};
std::atomic<int> Guards{0};

// Runs on a thread of its own that the system starts for each event.
BOOL WINAPI OnConsoleEvent(DWORD Event) {
  if (Guards.load() == 0)
    return FALSE;
  const bool Closing =
      Event == CTRL_CLOSE_EVENT || Event == CTRL_LOGOFF_EVENT || Event == CTRL_SHUTDOWN_EVENT;
  if (Closing) {
    Reason = TStop::Close;
  } else {
    TStop None = TStop::None;
    Reason.compare_exchange_strong(None, TStop::Interrupt);
  }
  SetEvent(Stop);
  if (!Closing)
    return TRUE;
  // The system ends the process as soon as this returns: it never does,
  // and command.com ends by itself once its temporaries are gone.
  Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void HoldStopEvents() {
  Stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void* StopEvent() { return Stop; }

TStop StopReason() { return Reason.load(); }

TStopGuard::TStopGuard() { ++Guards; }

TStopGuard::~TStopGuard() { --Guards; }
