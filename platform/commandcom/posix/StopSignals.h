// The signals that tell command.com to stop (HUP when its window closes,
// TERM, INT and QUIT from the terminal) and SIGCHLD, held from the first
// moment so that a stop can never end command.com between creating a
// temporary output file and removing it. While a program runs they are read
// through a signalfd; before command.com waits for Enter, or ends, they are
// released and act as usual.
#pragma once

#include <signal.h>

// Blocks the signals and opens the descriptor; call first in main.
void HoldStopSignals();
// The descriptor that reports the held signals (-1 when none could be made).
int StopSignalDescriptor();
// The mask command.com started with, which a started program must get back.
const sigset_t& OriginalSignalMask();
// Restores the original mask: a stop that came meanwhile now takes effect.
void ReleaseStopSignals();
