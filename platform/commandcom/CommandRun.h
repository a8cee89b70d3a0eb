// The run of one parsed command, the same on every system: its program is
// found before any file is opened, so a command that cannot run leaves no
// file behind; then the redirections are opened, the program runs, and the
// files are settled. A program that has exited 0 has written its whole
// output: it replaces the ">" targets, even when a stop came too, while it
// ran or after its end. Anything else (a failure, a program ended by a
// signal or by the stop passed on to it) leaves every target as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commandcom/CommandLine.h"
#include "commandcom/CommandSystem.h"

// How the command ended: its program's end (CommandSystem.h), 1 when it
// could not run, with the program's last line of error output only when
// it failed.
struct TRunOutcome : TProgramEnd {
  // command.com's own sentence when it failed the command itself, left to
  // the caller to show; empty otherwise.
  std::string Error;
  // The last ">" target once settled (CommandSystem.h); nothing when the
  // system does not tell, or no ">" file was made.
  std::optional<TSettledTarget> Settled;
};

// The command of command.com's parameters, "/c COMMAND"; nothing, with
// *Error one sentence, for other parameters or a command of wrong syntax.
std::optional<TCommand> CommandOf(std::string_view Parameters, std::string* Error);

TRunOutcome RunParsedCommand(TCommandSystem& System, const TCommand& Command);
