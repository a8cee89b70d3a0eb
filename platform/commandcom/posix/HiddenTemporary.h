// The hidden file ">" writes into before it replaces its target, named as
// TemporaryName.h says and marked as command.com's by an extended
// attribute of its own, in the target's folder, made through that
// folder's open handle, so it lands in the folder that was opened wherever
// that folder has been moved since, and never in one that took its place.
//
// Its writer holds an exclusive flock on it for as long as the file is open
// (the program's copy of the descriptor shares the lock), so a temporary
// nobody holds is the leftover of a writer that died: killed outright, or
// the machine gone. RemoveLeftovers removes those, and never a file that is
// still being written, nor one without the mark, where the file system
// keeps extended attributes; where it keeps none, the name is the mark.
#pragma once

#include <optional>
#include <string>

// A temporary made: its descriptor, the caller's to close, and its name in
// its folder.
struct THiddenTemporary {
  int Descriptor = -1;
  std::string Name;
};

// Creates a new file, Name's temporary, that no entry of Folder had, with
// mode 0600, since a dump is secret, locked, marked and opened write-only,
// closed on exec. Nothing, with *Failure the errno value that says why,
// when none could be made.
[[nodiscard]] std::optional<THiddenTemporary> CreateHiddenTemporary(int Folder,
                                                                    const std::string& Name,
                                                                    int* Failure);

// Removes from Folder every regular file of this user's with one link,
// named as the temporary of Name (in any case) and marked, that no writer
// holds, through Folder's handle and never through a link. What cannot be removed stays, and is no
// reason to stop.
void RemoveLeftovers(int Folder, const std::string& Name);
