// Opening command.com's redirection files: the program later gets them as
// its standard input and output, so no data ever passes through command.com.
//
// Files are opened in the order typed, every one of them (an output file
// named twice is created once, like cmd does), and the last of each
// direction takes effect. Output files are created with mode 0600, since a
// dump is secret; ">" empties an existing file, ">>" appends to it. A
// drive-form target is mapped into drive C:'s folder; any other is a path
// relative to the current folder, used as typed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"

// Owns the descriptors; -1 where the command keeps command.com's own.
class TRedirectedFiles {
 public:
  TRedirectedFiles() = default;
  TRedirectedFiles(const TRedirectedFiles&) = delete;
  TRedirectedFiles& operator=(const TRedirectedFiles&) = delete;
  TRedirectedFiles(TRedirectedFiles&& Other) noexcept;
  TRedirectedFiles& operator=(TRedirectedFiles&&) = delete;
  ~TRedirectedFiles();

  int Input = -1;
  int Output = -1;
};

// Opens every redirection; on the first failure closes what it opened and
// returns nothing with *Error naming the target as typed.
std::optional<TRedirectedFiles> OpenRedirections(const std::vector<TRedirection>& Redirections,
                                                 std::string* Error);
