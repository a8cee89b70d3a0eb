// What command.com says, on every system alike: its one-sentence errors and
// the note it shows under a failed command in a window of its own, each in
// the window's language on one line, then in English on the next. The note
// gives the exit status (with its meaning where the system ended the
// program, ExitStatusWords.h) and what became of the file the command was
// to replace, and ends with the program's own last line of error output
// where it wrote one, e.g.
//   命令失敗 (結束代碼 2)。原有的 c:\shop.sql 已保留。按 Enter 關閉此視窗。
//   The command failed (exit code 2). The earlier c:\shop.sql was kept. Press Enter
//   to close this window.
//   mysqldump: Got error: 1049: "Unknown database 'shop'" when selecting the database
// An error is the two lines without a last "\n", e.g.
//   存取被拒：c:\shop.sql
//   Access is denied: c:\shop.sql
// The system's own words for a fault (Reason below) stay as the system
// gives them, in both lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "commandcom/CommandLine.h"
#include "notice/NoticeMessages.h"
#include "system/Bilingual.h"

// What became of a ">" target, for the note after a failed command.
struct TOutputTarget {
  std::string Typed;      // as the command names it
  bool Existed;           // something was at its place before the command
  std::string Real = {};  // the file on this system, where it is not Typed
  // Found once the command has ended: the file's place then, when its
  // folder has moved away from Real's; and that what Existed is gone (the
  // folder removed with it, or the file itself).
  std::string MovedTo = {};
  bool Gone = false;
};

// What became of the file that a failed command was to replace.
TEarlierFile EarlierFileOf(const TOutputTarget& Target);

// The two lines, each ending in "\n", then ProgramSaid on a line of its
// own when it is not empty.
std::string FailureNote(int Status, const std::optional<TOutputTarget>& Replaced,
                        const std::string& ProgramSaid = "");

// The first line in a window of its own, before the program starts: which
// file on this system the command's output goes to, "c:\shop.sql = /…/shop.sql".
std::string TargetLine(const TOutputTarget& Target);

// The progress line's two texts (ProgressLine.h), each on one line in the
// window's language, then in English: Written bytes after Seconds,
// "已寫入 52.3 MB，12 秒 52.3 MB written in 12 s", and the wait for Program
// (its file name) to write its first byte,
// "等待 mysqldump 回應…12 秒 Waiting for mysqldump to respond… 12 s".
std::string WrittenSoFarText(long long Written, long long Seconds);
std::string WaitingForProgramText(const std::string& Program, long long Seconds);
// What the progress line adds once a wait has gone on: what closing the
// window does. Two lines, without a last "\n".
std::string LongWaitHint();

// The system's reason for a fault it has no words for, by its number.
std::string UnnamedSystemReason(unsigned long Code);

// Why a command told to stop, or whose window went, has failed.
std::string StoppedReason();

// The one-sentence errors; Reason is the system's own words for the fault.
std::string UsageMessage();                                  // no "/c COMMAND"
std::string SyntaxErrorMessage();                            // ParseCommand gave nothing
std::string BadCommandMessage(const std::string& Name);      // program not found
std::string AccessDeniedMessage(const std::string& Target);  // "<" from a file not readable
// Why a redirection's file could not be opened, in cmd's words where it has
// some: the system's fault sorted into these, and Reason for the rest.
enum class TFileFault { NotFound, PathNotFound, AccessDenied, Other };
std::string OpenFailureMessage(TRedirectionKind Kind, TFileFault Fault, const std::string& Target,
                               const std::string& Reason);
std::string CannotSaveMessage(const std::string& Target, const std::string& Reason);
std::string CannotStartMessage(const std::string& Reason);
std::string CannotRunMessage(const std::string& Name, const std::string& Reason);
// The line that would start program Name, which names it by its full path,
// over the system's limit of Limit characters.
std::string ProgramLineTooLongMessage(const std::string& Name, std::size_t Limit);
// A MySQL client program not found in the drive program's folder
// (DriveProgram.h), with where it comes from: on Debian its packages, on
// Windows the client copied or installed so that File is there.
std::string MissingClientMessage(const std::string& Name);
std::string MissingWindowsClientMessage(const std::string& Name, const std::string& File);

// Why a MySQL client's password cannot reach it through an option file on
// a pipe (ClientHandover.h); Client is the program as the command names it.
std::string CannotHandOverPasswordMessage(const std::string& Reason);
std::string OptionFileNotNamableMessage(const std::string& Name, const std::string& Client);
std::string PasswordTooLongMessage(const std::string& Client);
// The client failed to read its option files and said nothing itself.
std::string CannotReadOptionFilesMessage(const std::string& Client);
