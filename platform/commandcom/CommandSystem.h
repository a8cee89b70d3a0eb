// What command.com needs of the system it runs on, to run one command with
// its redirections (RedirectedFiles.h, CommandRun.h decide the rest): open a
// file, make the temporary that ">" writes into beside its target, put that
// in the target's place or remove it, find the program and run it. Each
// system's command.com implements it; nothing here calls the system.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A file a program gets as its standard input or output.
class TOpenFile {
 public:
  virtual ~TOpenFile() = default;
  // Its size now; nothing when the system cannot tell.
  [[nodiscard]] virtual std::optional<std::int64_t> Size() const = 0;
};

// A ">" target once its temporary has been settled, as the folder the
// temporary was made in finds it then: that folder may have been moved,
// removed or replaced since the command began.
struct TSettledTarget {
  // Its place now: that folder's own path at this moment, then the name;
  // empty where the system cannot tell.
  std::string Path;
  // A file is at that place: the output, once it has replaced the target;
  // the earlier file, if any, once the output has been removed.
  bool Exists = false;
  // The size of the output that replaced the target, read through its own
  // handle rather than from whatever is at a path.
  std::int64_t Size = 0;
};

// The new file beside a ">" target that the output goes into. While it is
// open it is held (an advisory lock, or the handle's sharing), so a later
// command aimed at the same folder knows it from a leftover of a writer
// that died. Closed when destroyed.
class TTemporaryFile : public TOpenFile {
 public:
  // Flushes it to disk and puts it in its target's place, itself flushed
  // there; false with *Reason, the system's words, when it could not.
  [[nodiscard]] virtual bool Replace(std::string* Reason) = 0;
  // Removes it; the target stays as it was.
  virtual void Remove() = 0;
  // After Replace or Remove: its target as it stands then; nothing where
  // the system does not tell.
  virtual std::optional<TSettledTarget> Settled() const { return std::nullopt; }
};

class TRedirectedFiles;
struct TCommand;

// The files of the redirections, opened by each system's command.com as
// its own (linked in). Target as the command names it; on failure nothing,
// with *Error one sentence that names it so.
[[nodiscard]] std::unique_ptr<TOpenFile> OpenInputFile(const std::string& Target,
                                                       std::string* Error);
[[nodiscard]] std::unique_ptr<TOpenFile> OpenAppendFile(const std::string& Target,
                                                        std::string* Error);
// Refuses a folder or a read-only file at Target's place up front, rather
// than after the whole output has been written, removes the leftovers of
// writers that died beside it, and makes its temporary.
[[nodiscard]] std::unique_ptr<TTemporaryFile> OpenTemporaryFile(const std::string& Target,
                                                                std::string* Error);

// How a program ended.
struct TProgramEnd {
  // Its exit status as the system gives it; 1 when it could not be started,
  // with the error shown.
  int Status = 1;
  // command.com was told to stop while the program ran, and passed it on.
  bool Stopped = false;
  // The last line it wrote on its standard error (ErrorTail.h), or empty.
  std::string LastErrorLine = {};
};

// The program of a command, found and run by each system's command.com.
class TCommandSystem {
 public:
  virtual ~TCommandSystem() = default;

  // Finds the command's program, if it names one; false with *Error one
  // sentence when it cannot run.
  [[nodiscard]] virtual bool FindProgram(const TCommand& Command, std::string* Error) = 0;

  // Runs the command's program, if it has one, with Files as its standard
  // input and output, and waits for it; only redirections succeed at once.
  virtual TProgramEnd Run(const TRedirectedFiles& Files) = 0;
};
