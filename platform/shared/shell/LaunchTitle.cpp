#include "shared/shell/LaunchTitle.h"

#include "shared/shell/CommandLine.h"

std::string LaunchTitle(const char* File, const char* Parameters) {
  std::string Title = File ? File : "";
  if (!Parameters)
    return Title;
  const std::optional<std::string_view> Command = CommandOfParameters(Parameters);
  if (!Command)
    return Title;
  const std::optional<TCommand> Parsed = ParseCommand(*Command);
  if (!Parsed)
    return Title;
  for (const TRedirection& Redirection : Parsed->Redirections) {
    Title += ' ';
    Title += RedirectionOperator(Redirection.Kind);
    Title += ' ';
    Title += Redirection.Target;
  }
  return Title;
}
