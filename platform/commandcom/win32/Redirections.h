// The files of command.com's redirections on Windows (OpenInputFile and the
// others of CommandSystem.h; RedirectedFiles.h says what becomes of them):
// handles, which the program gets as its standard input and output.
// Targets are Windows paths, used as typed.
//
// A temporary is hidden and only this user may open it, since a dump is
// secret. Its writer's handle lets others read it and rename or delete it
// (command.com's own move over the target), but a leftover's remover opens
// it exclusively and so cannot while anyone, command.com or its program,
// still has it open: what it removes is the leftover of a writer that was
// ended outright, or of a machine gone.
#pragma once

#include "commandcom/CommandSystem.h"

// The handle (a HANDLE) of a file these functions opened; nullptr for
// nullptr.
void* HandleOf(const TOpenFile* File);
