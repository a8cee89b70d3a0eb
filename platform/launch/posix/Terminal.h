// The terminal window a launch opens: the one the desktop has chosen
// (x-terminal-emulator, known by the program its alternatives link leads
// to), and that terminal's own way of titling a window and running one
// command in it. It is found in absolute folders only: one planted in the
// folder the program runs in would be handed the parameters.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct TTerminal {
  std::string Path;
  // The name the arguments are chosen by: the real program's, or
  // "x-terminal-emulator" for one whose arguments are not known here.
  std::string Name;
};

// x-terminal-emulator from Folders (absolute ones: PathFolders in
// ExecutableSearch.h), named by the program it resolves to, or
// "x-terminal-emulator" for one whose own options are not known here, which
// gets Debian's; for one of Debian's wrappers, the terminal it would start,
// from Folders too. xterm when there is no choice, or a wrapper whose
// terminal is not there; nothing when there is no terminal. An empty
// *PassedOver is set to why the first terminal others could change was
// passed over (ExecutableSearch.h).
[[nodiscard]] std::optional<TTerminal> ChosenTerminal(const std::vector<std::string>& Folders,
                                                      std::string* PassedOver = nullptr);

// The terminals a launch tries in turn: ChosenTerminal's, then xterm from
// Folders when that is another; none when there is no terminal.
std::vector<TTerminal> TerminalCandidates(const std::vector<std::string>& Folders,
                                          std::string* PassedOver = nullptr);

// The argument vector that has Terminal show Command in a window titled Title.
std::vector<std::string> TerminalArguments(const TTerminal& Terminal, const std::string& Title,
                                           const std::vector<std::string>& Command);
