// The files of command.com's redirections on Windows (RedirectedFiles.h
// says what becomes of them): handles, which the program gets as its
// standard input and output. Targets are Windows paths, used as typed.
//
// A temporary is hidden and only this user may open it, since a dump is
// secret. Its writer's handle lets others read it and rename or delete it
// (the program's own move over the target), but a leftover's remover opens
// it exclusively and so cannot while anyone, command.com or its program,
// still has it open: what it removes is the leftover of a writer that was
// ended outright, or of a machine gone.
#pragma once

#include <memory>
#include <string>

#include "shared/commandcom/CommandSystem.h"

// The handle (a HANDLE) of a file from the functions below; nullptr for
// nullptr.
void* HandleOf(const TOpenFile* File);

std::unique_ptr<TOpenFile> OpenInputFile(const std::string& Target, std::string* Error);
// Appends; made for this user alone.
std::unique_ptr<TOpenFile> OpenAppendFile(const std::string& Target, std::string* Error);
std::unique_ptr<TTemporaryFile> OpenTemporaryFile(const std::string& Target, std::string* Error);
