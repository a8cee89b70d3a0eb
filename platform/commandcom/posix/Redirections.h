// The files of command.com's redirections on POSIX (OpenInputFile and the
// others of CommandSystem.h; RedirectedFiles.h says what becomes of them):
// descriptors, which the program gets as its 0 and 1.
// A drive-form target is mapped into drive C:'s folder; any other is a path
// relative to the current folder, used as typed.
//
// The folder of a ">" target is opened once, when the redirection is, and
// every later step goes through that handle: checking the target, removing
// leftovers, making the temporary, renaming it, removing it, flushing the
// folder. A folder moved or replaced while the program runs therefore keeps
// its own files: the output is saved, or removed, in the folder it was
// written in (under that folder's new name), and the folder now at the old
// path gets nothing. Where the target is at the end (Settled) is that
// folder's path at that moment. A link at the target's place is replaced,
// never written through.
#pragma once

#include "commandcom/CommandSystem.h"

// The descriptor of a file these functions opened; -1 for nullptr.
int DescriptorOf(const TOpenFile* File);
