// Opening command.com's redirection files: the program later gets them as
// its standard input and output, so no data ever passes through command.com.
//
// Files are opened in the order typed, every one of them (an output file
// named twice is created once, like cmd does), and the last of each
// direction takes effect. Targets are Windows paths, used as typed.
//
// ">" never writes into its target: the output goes into a new hidden
// temporary beside it (".NAME.XXXXXX", only this user may open it, since a
// dump is secret), which Commit flushes to disk and moves over the target
// once the command has succeeded; Discard removes it and leaves the target
// exactly as it was. So a failed or stopped dump never damages an earlier
// one, and two commands aimed at one name never write into one file: the
// one that completes last wins, whole. A folder or a read-only file as the
// target is refused before anything runs. ">>" appends in place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/shell/CommandLine.h"
#include "shared/commandcom/CommandMessages.h"

// Owns the handles (HANDLE, from <windows.h>) and the temporary files;
// nullptr where the command keeps command.com's own. Destroying it without
// Commit discards the temporaries.
class TRedirectedFiles {
 public:
  TRedirectedFiles() = default;
  TRedirectedFiles(const TRedirectedFiles&) = delete;
  TRedirectedFiles& operator=(const TRedirectedFiles&) = delete;
  TRedirectedFiles(TRedirectedFiles&& Other) noexcept;
  TRedirectedFiles& operator=(TRedirectedFiles&&) = delete;
  ~TRedirectedFiles();

  void* Input = nullptr;
  void* Output = nullptr;
  // Output's size when opened: what was there before ">>" appends.
  std::int64_t OutputStart = 0;
  // Output is a temporary that Commit will move.
  bool OutputIsPending = false;

  // Flushes every temporary to disk and moves it over its target, in the
  // order typed. On failure discards what is left and returns false with
  // *Error naming the target as typed.
  bool Commit(std::string* Error);
  // Removes every temporary; the targets stay as they were.
  void Discard();

 private:
  struct TPending {
    std::string Temporary;
    std::string Target;
    TOutputTarget Shown;
    void* Handle;
  };
  std::vector<TPending> Pending;
  friend std::optional<TRedirectedFiles> OpenRedirections(const std::vector<TRedirection>&,
                                                          std::string*);
};

// Opens every redirection; on the first failure closes and removes what it
// made and returns nothing with *Error naming the target as typed.
std::optional<TRedirectedFiles> OpenRedirections(const std::vector<TRedirection>& Redirections,
                                                 std::string* Error);
