#include "launch/posix/Terminal.h"

#include <filesystem>
#include <string_view>
#include <utility>

#include "system/posix/ExecutableSearch.h"

namespace {

enum class TSyntax { Xterm, Xfce, Gnome, Mate, Sakura, Qterminal, Konsole, Tilix };

struct TKnownTerminal {
  std::string_view Name;
  TSyntax Syntax;
};

// Only terminals whose options are confirmed from their own help or
// Debian's manual pages, and tried; Debian's policy gives every
// x-terminal-emulator -T and -e, which any other terminal gets. sakura and
// qterminal refuse -T; konsole takes none and tilix's -t is not the
// window's title. command.com titles its window itself besides, for the
// terminals that take no title here (qterminal, tilix).
constexpr TKnownTerminal KnownTerminals[] = {
    {"x-terminal-emulator", TSyntax::Xterm},
    {"xterm", TSyntax::Xterm},
    {"uxterm", TSyntax::Xterm},
    {"lxterm", TSyntax::Xterm},
    {"koi8rxterm", TSyntax::Xterm},
    {"xfce4-terminal", TSyntax::Xfce},
    {"gnome-terminal", TSyntax::Gnome},
    {"mate-terminal", TSyntax::Mate},
    {"sakura", TSyntax::Sakura},
    {"qterminal", TSyntax::Qterminal},
    {"konsole", TSyntax::Konsole},
    {"tilix", TSyntax::Tilix},
};

const TKnownTerminal* Known(std::string_view Name) {
  for (const TKnownTerminal& Each : KnownTerminals)
    if (Each.Name == Name)
      return &Each;
  return nullptr;
}

struct TWrapper {
  std::string_view Name;
  std::string_view Terminal;  // the terminal it starts
};

// Debian's wrappers turn xterm's options into their terminal's and start it
// by name through PATH, which would search its relative entries too; the
// terminal they start is looked up here instead and given its own options.
constexpr TWrapper Wrappers[] = {
    {"gnome-terminal.wrapper", "gnome-terminal"},
    {"xfce4-terminal.wrapper", "xfce4-terminal"},
    {"mate-terminal.wrapper", "mate-terminal"},
    {"tilix.wrapper", "tilix"},
};

const TWrapper* Wrapper(std::string_view Name) {
  for (const TWrapper& Each : Wrappers)
    if (Each.Name == Name)
      return &Each;
  return nullptr;
}

// Words as one shell command line, each quoted.
std::string ShellWords(const std::vector<std::string>& Words) {
  std::string Line;
  for (const std::string& Word : Words) {
    if (!Line.empty())
      Line += ' ';
    Line += '\'';
    for (const char C : Word)
      Line += C == '\'' ? std::string("'\\''") : std::string(1, C);
    Line += '\'';
  }
  return Line;
}

}  // namespace

std::optional<TTerminal> ChosenTerminal(const std::vector<std::string>& Folders,
                                        std::string* PassedOver) {
  const std::optional<std::string> Chosen =
      FindInFolders("x-terminal-emulator", Folders, false, PassedOver);
  if (Chosen) {
    std::error_code Error;
    const std::filesystem::path Real = std::filesystem::canonical(*Chosen, Error);
    const std::string Name = Error ? "x-terminal-emulator" : Real.filename().string();
    if (const TWrapper* Wrapped = Wrapper(Name)) {
      if (std::optional<std::string> Terminal =
              FindInFolders(Wrapped->Terminal, Folders, false, PassedOver))
        return TTerminal{std::move(*Terminal), std::string(Wrapped->Terminal)};
      // A wrapper whose terminal is in no absolute folder is no choice.
    } else {
      // Every other choice takes Debian's options for x-terminal-emulator
      // (-T TITLE, -e COMMAND...), a known one its own.
      return TTerminal{*Chosen, Known(Name) ? Name : "x-terminal-emulator"};
    }
  }
  if (std::optional<std::string> Xterm = FindInFolders("xterm", Folders, false, PassedOver))
    return TTerminal{std::move(*Xterm), "xterm"};
  return std::nullopt;
}

std::vector<TTerminal> TerminalCandidates(const std::vector<std::string>& Folders,
                                          std::string* PassedOver) {
  std::vector<TTerminal> Candidates;
  if (std::optional<TTerminal> Chosen = ChosenTerminal(Folders, PassedOver))
    Candidates.push_back(std::move(*Chosen));
  std::optional<std::string> Xterm = FindInFolders("xterm", Folders, false, PassedOver);
  std::error_code Error;
  if (Xterm &&
      (Candidates.empty() || !std::filesystem::equivalent(Candidates.front().Path, *Xterm, Error)))
    Candidates.push_back(TTerminal{std::move(*Xterm), "xterm"});
  return Candidates;
}

std::vector<std::string> TerminalArguments(const TTerminal& Terminal, const std::string& Title,
                                           const std::vector<std::string>& Command) {
  const TKnownTerminal* Syntax = Known(Terminal.Name);
  std::vector<std::string> Arguments = {Terminal.Path};
  switch (Syntax ? Syntax->Syntax : TSyntax::Xterm) {
    case TSyntax::Xterm:
      Arguments.insert(Arguments.end(), {"-T", Title, "-e"});
      break;
    case TSyntax::Xfce:
      Arguments.insert(Arguments.end(), {"--title=" + Title, "-x"});
      break;
    case TSyntax::Gnome:
      Arguments.insert(Arguments.end(), {"-t", Title, "--"});
      break;
    case TSyntax::Mate:
      // As Debian's wrapper gives them.
      Arguments.insert(Arguments.end(), {"-t", Title, "-x"});
      break;
    case TSyntax::Sakura:
      // One command line, which sakura splits as a shell would.
      Arguments.insert(Arguments.end(), {"-t", Title, "-x", ShellWords(Command)});
      return Arguments;
    case TSyntax::Qterminal:
      // No option for a title: command.com's own sets it.
      Arguments.emplace_back("-e");
      break;
    case TSyntax::Konsole:
      Arguments.insert(Arguments.end(), {"-p", "tabtitle=" + Title, "-e"});
      break;
    case TSyntax::Tilix:
      Arguments.insert(Arguments.end(), {"--title=" + Title, "-e"});
      break;
  }
  Arguments.insert(Arguments.end(), Command.begin(), Command.end());
  return Arguments;
}
