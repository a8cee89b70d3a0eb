#include "shared/commandcom/CommandRun.h"

#include <optional>

#include "shared/commandcom/RedirectedFiles.h"

TRunOutcome RunParsedCommand(TCommandSystem& System, const TCommand& Command) {
  TRunOutcome Outcome;
  if (!System.FindProgram(Command, &Outcome.Error))
    return Outcome;
  std::optional<TRedirectedFiles> Files =
      TRedirectedFiles::Open(System, Command.Redirections, &Outcome.Error);
  if (!Files)
    return Outcome;
  const TProgramEnd End = System.Run(*Files);
  Outcome.Status = End.Status;
  Outcome.Stopped = End.Stopped;
  if (End.Status != 0) {
    Files->Discard();
    return Outcome;
  }
  if (!Files->Commit(&Outcome.Error))
    Outcome.Status = 1;
  return Outcome;
}
