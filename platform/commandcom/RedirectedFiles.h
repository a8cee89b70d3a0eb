// A command's redirection files, opened by the system's command.com
// (CommandSystem.h): the program later gets them as its standard input and
// output, so no data ever passes through command.com.
//
// Files are opened in the order typed, every one of them (an output file
// named twice is created once, like cmd does), and the last of each
// direction takes effect.
//
// ">" never writes into its target: the output goes into a new temporary
// beside it, which Commit puts in the target's place once the command has
// succeeded; Discard removes it and leaves the target exactly as it was. So
// a failed or stopped dump never damages an earlier one, and two commands
// aimed at one name never write into one file: the one that completes last
// wins, whole. ">>" appends in place.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commandcom/CommandLine.h"
#include "commandcom/CommandSystem.h"

class TRedirectedFiles {
 public:
  TRedirectedFiles() = default;
  TRedirectedFiles(const TRedirectedFiles&) = delete;
  TRedirectedFiles& operator=(const TRedirectedFiles&) = delete;
  TRedirectedFiles(TRedirectedFiles&&) noexcept = default;
  TRedirectedFiles& operator=(TRedirectedFiles&&) = delete;
  // Without Commit the temporaries are discarded.
  ~TRedirectedFiles();

  // Opens every redirection; on the first failure removes what it made and
  // returns nothing with *Error naming the target as typed.
  [[nodiscard]] static std::optional<TRedirectedFiles> Open(
      const std::vector<TRedirection>& Redirections, std::string* Error);

  // The program's standard input and output; nullptr where it keeps
  // command.com's own.
  TOpenFile* Input() const { return InputFile.get(); }
  TOpenFile* Output() const { return OutputFile; }
  // Output's size when opened: what was there before ">>" appends.
  std::int64_t OutputStart() const { return Start; }
  // Output is a temporary that Commit puts in its target's place.
  bool OutputIsPending() const { return OutputFile && !AppendFile; }

  // Puts every temporary in its target's place, in the order typed. On
  // failure discards what is left and returns false with *Error naming the
  // target as typed.
  [[nodiscard]] bool Commit(std::string* Error);
  // Removes every temporary; the targets stay as they were.
  void Discard();
  // Once Commit or Discard has settled it: the last ">" target as it
  // stands then; nothing where the system does not tell.
  const std::optional<TSettledTarget>& LastSettled() const { return Last; }

 private:
  struct TPending {
    std::unique_ptr<TTemporaryFile> File;
    std::string Typed;
  };
  std::unique_ptr<TOpenFile> InputFile;
  // The last output when it is ">>".
  std::unique_ptr<TOpenFile> AppendFile;
  TOpenFile* OutputFile = nullptr;
  std::int64_t Start = 0;
  std::vector<TPending> Pending;
  std::optional<TSettledTarget> Last;
};
