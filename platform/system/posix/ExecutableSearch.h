// Finding a program file the way our shell does: a candidate path as given,
// then with ".com", ".exe" and ".bat" appended, in a list of folders.
//
// A match is a regular file (after following links) that this process may
// execute and that passes the one rule of TrustedPath.h: it and every
// folder it is reached through are root's or the user's and changeable by
// no one else. A program that fails is passed over as if it were not
// there. Nothing here runs anything or changes any file.
//
// Every program found through PATH (the terminal, the command interpreter,
// the dump utility drive C: links to, a command's program) comes from
// PathFolders(), which keeps PATH's absolute folders only: an empty, "." or
// other relative entry names the folder the program happens to run in,
// where anyone who could write there would have their program started with
// the user's rights and handed the password.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Tried after the name as given, in this order.
inline constexpr std::string_view ProgramExtensions[] = {".com", ".exe", ".bat"};

bool IsExecutableFile(const std::string& Path);

// Candidate itself, then (with TryExtensions) Candidate + each extension:
// the first that is an executable file that passes the rule. With
// PassedOver, an empty one is set to the sentence saying why the first
// program passed over was not used.
[[nodiscard]] std::optional<std::string> FindProgramFile(const std::string& Candidate,
                                                         bool TryExtensions,
                                                         std::string* PassedOver = nullptr);

// The first folder in Folders holding Name (see FindProgramFile), as
// Folder + "/" + Name (+ extension).
[[nodiscard]] std::optional<std::string> FindInFolders(std::string_view Name,
                                                       const std::vector<std::string>& Folders,
                                                       bool TryExtensions,
                                                       std::string* PassedOver = nullptr);

// Path as an absolute path (a relative one joined to the current folder),
// for a program that is started after a change of folder.
std::string AbsolutePath(const std::string& Path);

// An absolute path without ".", ".." or empty steps ("/" included).
bool IsPlainAbsolute(std::string_view Path);

// $PATH's plain absolute folders in order, each without a trailing "/";
// empty, relative and dotted entries are left out. An unset PATH stands for
// "/usr/bin:/bin".
std::vector<std::string> PathFolders();
