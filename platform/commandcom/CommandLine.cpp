#include "commandcom/CommandLine.h"

#include "system/SecretText.h"

namespace {

// Word separators; nothing else (not even a newline) splits words.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool StartsRedirection(char c) { return c == '>' || c == '<'; }

// Where the tokeniser stands: between words, inside the unquoted part of a
// word, or inside a quoted stretch of one.
enum class TState { BetweenWords, InWord, InQuotes };

class TTokeniser {
 public:
  explicit TTokeniser(std::string_view Command) : Command(Command) {}

  std::optional<TCommand> Run() {
    while (Pos < Command.size()) {
      const char c = Command[Pos];
      switch (State) {
        case TState::BetweenWords:
          if (IsBlank(c))
            ++Pos;
          else
            StartWordOrRedirection();
          break;
        case TState::InWord:
          if (IsBlank(c) || StartsRedirection(c)) {
            FinishWord();
          } else if (c == '"') {
            State = TState::InQuotes;
            ++Pos;
          } else {
            Word += c;
            ++Pos;
          }
          break;
        case TState::InQuotes:
          if (c == '"')
            State = TState::InWord;
          else
            Word += c;
          ++Pos;
          break;
      }
      if (Failed)
        return std::nullopt;
    }
    // An unterminated quote simply ends with the line.
    if (State != TState::BetweenWords)
      FinishWord();
    if (Pending)
      return std::nullopt;  // an operator with nothing after it
    return std::move(Result);
  }

 private:
  // At the first character of a word or an operator (never a blank).
  void StartWordOrRedirection() {
    const char c = Command[Pos];
    if (StartsRedirection(c)) {
      ReadRedirectionOperator();
      return;
    }
    // A word that begins with a quote exists even when nothing follows:
    // "" is an empty word.
    State = c == '"' ? TState::InQuotes : TState::InWord;
    // Room for the rest of the command: a word that grew would leave its
    // first characters behind, a password's too.
    Word.reserve(Command.size() - Pos);
    if (c != '"')
      Word += c;
    ++Pos;
  }

  // ">>" is one operator, so a ">" right after ">" appends; a second
  // operator while a target is still awaited is a syntax error.
  void ReadRedirectionOperator() {
    if (Pending) {
      Failed = true;
      return;
    }
    if (Command[Pos] == '<') {
      Pending = TRedirectionKind::Input;
      ++Pos;
    } else if (Pos + 1 < Command.size() && Command[Pos + 1] == '>') {
      Pending = TRedirectionKind::Append;
      Pos += 2;
    } else {
      Pending = TRedirectionKind::Output;
      ++Pos;
    }
  }

  // A finished word is the target of an awaited redirection, else a word of
  // the command.
  void FinishWord() {
    if (Pending) {
      Result.Redirections.push_back({*Pending, std::move(Word)});
      Pending.reset();
    } else {
      Result.Words.push_back(std::move(Word));
    }
    Word.clear();
    State = TState::BetweenWords;
  }

  std::string_view Command;
  std::size_t Pos = 0;
  TState State = TState::BetweenWords;
  std::string Word;
  std::optional<TRedirectionKind> Pending;
  bool Failed = false;
  TCommand Result;
};

}  // namespace

std::optional<std::string_view> CommandOfParameters(std::string_view Parameters) {
  std::size_t Pos = 0;
  while (Pos < Parameters.size() && IsBlank(Parameters[Pos]))
    ++Pos;
  if (Parameters.size() - Pos < 2 || Parameters[Pos] != '/' ||
      (Parameters[Pos + 1] != 'c' && Parameters[Pos + 1] != 'C'))
    return std::nullopt;
  Pos += 2;
  if (Pos < Parameters.size() && !IsBlank(Parameters[Pos]))
    return std::nullopt;  // "/cx" or "/copy" is some other switch
  return Parameters.substr(Pos);
}

std::optional<TCommand> ParseCommand(std::string_view Command) { return TTokeniser(Command).Run(); }

std::string_view RedirectionOperator(TRedirectionKind Kind) {
  switch (Kind) {
    case TRedirectionKind::Input:
      return "<";
    case TRedirectionKind::Output:
      return ">";
    case TRedirectionKind::Append:
      return ">>";
  }
  return ">";
}

const TRedirection* LastRedirection(const TCommand& Command, TRedirectionKind Kind) {
  const TRedirection* Last = nullptr;
  for (const TRedirection& Each : Command.Redirections) {
    if (Each.Kind == Kind)
      Last = &Each;
  }
  return Last;
}

void WipeSecret(TCommand& Command) {
  for (std::string& Word : Command.Words)
    WipeSecret(Word);
  for (TRedirection& Redirection : Command.Redirections)
    WipeSecret(Redirection.Target);
}
