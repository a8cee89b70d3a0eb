// Opening command.com's redirection files: the program later gets them as
// its standard input and output, so no data ever passes through command.com.
//
// Files are opened in the order typed, every one of them (an output file
// named twice is created once, like cmd does), and the last of each
// direction takes effect. A drive-form target is mapped into drive C:'s
// folder; any other is a path relative to the current folder, used as typed.
//
// ">" never writes into its target: the output goes into a new temporary
// file beside it (HiddenTemporary.h), which Commit flushes to disk and
// renames over the target once the command has succeeded; Discard removes it
// and leaves the target exactly as it was. So a failed or stopped dump never
// damages an earlier one, and two commands aimed at one name never write
// into one file: the one that completes last wins, whole. A link at the
// target's place is replaced, never written through. ">>" appends in place,
// as it always has.
//
// The target's folder is opened once, when the redirection is, and every
// later step goes through that handle: checking the target, making the
// temporary, renaming it, removing it, flushing the folder. A folder moved
// or replaced while the program runs therefore keeps its own files: the
// output is saved, or removed, in the folder it was written in (under that
// folder's new name), and the folder now at the old path gets nothing.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/shell/CommandLine.h"
#include "shared/commandcom/CommandMessages.h"

// Owns the descriptors and the temporary files; -1 where the command keeps
// command.com's own. Destroying it without Commit discards the temporaries.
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
  // Output's size when opened: what was there before ">>" appends.
  off_t OutputStart = 0;
  // Output is a temporary that Commit will rename.
  bool OutputIsPending = false;

  // Flushes every temporary to disk and renames it over its target in its
  // folder, in the order typed, then flushes those folders. On failure
  // discards what is left and returns false with *Error naming the target
  // as typed.
  bool Commit(std::string* Error);
  // Removes every temporary; the targets stay as they were.
  void Discard();
  // The last ">" target: the one the program's output is meant for.
  std::optional<TOutputTarget> LastReplaced() const;

 private:
  struct TPending {
    int Folder;  // the target's folder, opened once
    // Names inside Folder.
    std::string Temporary, Target;
    TOutputTarget Shown;
    int Descriptor;
  };
  std::vector<TPending> Pending;
  friend std::optional<TRedirectedFiles> OpenRedirections(const std::vector<TRedirection>&,
                                                          std::string*);
};

// Opens every redirection; on the first failure closes and removes what it
// made and returns nothing with *Error naming the target as typed.
std::optional<TRedirectedFiles> OpenRedirections(const std::vector<TRedirection>& Redirections,
                                                 std::string* Error);
