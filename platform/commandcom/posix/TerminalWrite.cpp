#include "commandcom/posix/TerminalWrite.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "commandcom/LaunchTitle.h"
#include "system/posix/WriteAll.h"

std::string TitleSequence(std::string_view Title) {
  return "\033]0;" + WithoutControlCharacters(Title) + "\a";
}

bool WriteToTerminal(int Terminal, std::string_view Text) { return WriteAll(Terminal, Text); }

TProgressLine ProgressLineOn(int Output, std::int64_t OutputStart, int Terminal, bool Enabled,
                             std::string_view Program) {
  TOutputSize Size;
  if (Output >= 0)
    Size = [Output]() -> std::optional<std::int64_t> {
      struct stat Status {};
      if (fstat(Output, &Status) != 0)
        return std::nullopt;
      return Status.st_size;
    };
  // A window that is gone has nobody left to read it: nothing to report.
  return TProgressLine(
      std::move(Size), OutputStart,
      // A window that is gone has nobody to read the line: nothing to do.
      [Terminal](std::string_view Text) { (void)WriteToTerminal(Terminal, Text); }, Enabled,
      Program);
}
