// command.com's grammar, as pure functions on text: the "/c" switch of its
// parameters, and the split of one command into words and redirections.
//
// The rules (each pinned by a test):
// - Only space and tab separate words.
// - A double quote starts or ends a quoted stretch; quotes are removed and
//   may sit mid-word (a"b c"d is the one word "ab cd"); "" alone is an
//   empty word; an unterminated quote runs to the end of the line.
// - Backslashes, and every character not named here (| & ^ % included),
//   are plain characters of a word.
// - Outside quotes, ">" (create or replace), ">>" (append) and "<" (input)
//   are redirections wherever they stand, and end the word before them
//   (a>b is the word "a" and output to "b"); the next word, which may be
//   quoted, is the target. A redirection without a target (end of line or
//   another operator next) is a syntax error. Digits are not file numbers:
//   2>x is the word "2" and output to "x".
// - Redirections keep their order; which one takes effect is the
//   interpreter's business (command.com: the last of each direction).
// Nothing here looks at files, drives or the environment.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TRedirectionKind { Input, Output, Append };

struct TRedirection {
  TRedirectionKind Kind;
  std::string Target;  // as typed, quotes removed
  bool operator==(const TRedirection&) const = default;
};

struct TCommand {
  std::vector<std::string> Words;  // the program's name first
  std::vector<TRedirection> Redirections;
  bool operator==(const TCommand&) const = default;
};

// The command after a leading "/c" or "/C" (blanks before it allowed), which
// must be followed by a blank or the end; nothing for any other parameters.
[[nodiscard]] std::optional<std::string_view> CommandOfParameters(std::string_view Parameters);

// Splits Command into words and redirections; nothing on a syntax error.
// Each word is made at its final size, so that wiping it wipes every copy.
[[nodiscard]] std::optional<TCommand> ParseCommand(std::string_view Command);

// Wipes every word and target of Command, which may hold a password
// (system/SecretText.h).
void WipeSecret(TCommand& Command);

// The last redirection of Kind in Command (the one that takes effect), or null.
const TRedirection* LastRedirection(const TCommand& Command, TRedirectionKind Kind);

// "<", ">" or ">>".
std::string_view RedirectionOperator(TRedirectionKind Kind);
