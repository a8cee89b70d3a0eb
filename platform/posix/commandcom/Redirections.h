// The files of command.com's redirections on POSIX (RedirectedFiles.h says
// what becomes of them): descriptors, which the program gets as its 0 and 1.
// A drive-form target is mapped into drive C:'s folder; any other is a path
// relative to the current folder, used as typed.
//
// The folder of a ">" target is opened once, when the redirection is, and
// every later step goes through that handle: checking the target, removing
// leftovers, making the temporary, renaming it, removing it, flushing the
// folder. A folder moved or replaced while the program runs therefore keeps
// its own files: the output is saved, or removed, in the folder it was
// written in (under that folder's new name), and the folder now at the old
// path gets nothing. A link at the target's place is replaced, never
// written through.
#pragma once

#include <memory>
#include <string>

#include "shared/commandcom/CommandSystem.h"

// A file the program gets; closed when destroyed.
class TDescriptorFile : public TOpenFile {
 public:
  explicit TDescriptorFile(int Descriptor) : Descriptor(Descriptor) {}
  TDescriptorFile(const TDescriptorFile&) = delete;
  TDescriptorFile& operator=(const TDescriptorFile&) = delete;
  ~TDescriptorFile() override;

  std::optional<std::int64_t> Size() const override;

  const int Descriptor;
};

// The descriptor of a file from the functions below; -1 for nullptr.
int DescriptorOf(const TOpenFile* File);

std::unique_ptr<TOpenFile> OpenInputFile(const std::string& Target, std::string* Error);
// Appends, mode 0600 when made.
std::unique_ptr<TOpenFile> OpenAppendFile(const std::string& Target, std::string* Error);
std::unique_ptr<TTemporaryFile> OpenTemporaryFile(const std::string& Target, std::string* Error);
