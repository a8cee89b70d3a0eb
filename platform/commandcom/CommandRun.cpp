/*
 * Turns command.com's parameters into a parsed command, then runs it in a fixed order: find the
 * program, open the files, run, and commit or discard the output.
 */
#include "commandcom/CommandRun.h"
#include "system/Error.h"

#include <optional>

#include "commandcom/CommandMessages.h"
#include "commandcom/RedirectedFiles.h"

std::optional<TCommand> CommandOf(std::string_view Parameters, std::string* Error) {
  const std::optional<std::string_view> Command = CommandOfParameters(Parameters);
  if (!Command) {
    Fail(Error, UsageMessage());
    return std::nullopt;
  }
  std::optional<TCommand> Parsed = ParseCommand(*Command);
  if (!Parsed)
    Fail(Error, SyntaxErrorMessage());
  return Parsed;
}

TRunOutcome RunParsedCommand(TCommandSystem& System, const TCommand& Command) {
  TRunOutcome Outcome;
  // Both early returns leave Status at its initial 1, so a command that never ran counts as
  // failed.
  if (!System.FindProgram(Command, &Outcome.Error))
    return Outcome;
  std::optional<TRedirectedFiles> Files =
      TRedirectedFiles::Open(Command.Redirections, &Outcome.Error);
  if (!Files)
    return Outcome;
  const TProgramEnd End = System.Run(*Files);
  Outcome.Status = End.Status;
  Outcome.Stopped = End.Stopped;
  if (End.Status != 0) {
    Outcome.LastErrorLine = End.LastErrorLine;
    Files->Discard();
    // Asked only after Discard, as the target's state is known once its temporary is settled.
    Outcome.Settled = Files->LastSettled();
    return Outcome;
  }
  // A program that exited 0 still ends as 1 when its output cannot be saved.
  if (!Files->Commit(&Outcome.Error))
    Outcome.Status = 1;
  Outcome.Settled = Files->LastSettled();
  return Outcome;
}
