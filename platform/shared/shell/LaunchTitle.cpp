#include "shared/shell/LaunchTitle.h"

#include "shared/SecretText.h"
#include "shared/shell/CommandLine.h"

std::string LaunchTitle(const char* File, const char* Parameters) {
  std::string Title = File ? File : "";
  if (!Parameters)
    return Title;
  const std::optional<std::string_view> Command = CommandOfParameters(Parameters);
  if (!Command)
    return Title;
  std::optional<TCommand> Parsed = ParseCommand(*Command);
  if (!Parsed)
    return Title;
  const TWipeAtExit Wipe(*Parsed);
  for (const TRedirection& Redirection : Parsed->Redirections) {
    Title += ' ';
    Title += RedirectionOperator(Redirection.Kind);
    Title += ' ';
    Title += Redirection.Target;
  }
  return Title;
}
