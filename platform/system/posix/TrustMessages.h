// Why a program, or a folder, is not trusted (TrustedPath.h), in both
// languages (system/Bilingual.h).
#pragma once

#include <string>

// A program found on the search path or through a link that is not run
// (system/posix/TrustedPath.h): a folder on the way to it, or the program
// itself, that someone else owns or may change.
std::string ProgramFolderNotOwnMessage(const std::string& Folder, const std::string& Program);
std::string ProgramFolderOpenMessage(const std::string& Folder, const std::string& Program,
                                     const std::string& Mode);
std::string ProgramNotOwnMessage(const std::string& Program);
std::string ProgramOpenMessage(const std::string& Program, const std::string& Mode);

// A folder on the way to a program, or to drive C:, whose owner and mode
// could not be read.
std::string CannotCheckFolderMessage(const std::string& Folder, const std::string& Reason);
