/*
 * Blocks the signals and keeps the earlier mask and the signalfd in file-wide state, which the
 * release puts back and closes.
 */
#include "commandcom/posix/StopSignals.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <initializer_list>

namespace {

sigset_t Original;
int Descriptor = -1;

}  // namespace

void HoldStopSignals() {
  sigset_t Held;
  sigemptyset(&Held);
  for (const int Signal : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGCHLD})
    sigaddset(&Held, Signal);
  // Blocking comes first: an unblocked signal would act as usual instead of waiting in the
  // descriptor.
  sigprocmask(SIG_BLOCK, &Held, &Original);
  Descriptor = signalfd(-1, &Held, SFD_CLOEXEC);
}

int StopSignalDescriptor() { return Descriptor; }

const sigset_t& OriginalSignalMask() { return Original; }

void ReleaseStopSignals() {
  if (Descriptor >= 0)
    close(Descriptor);
  Descriptor = -1;
  sigprocmask(SIG_SETMASK, &Original, nullptr);
}
