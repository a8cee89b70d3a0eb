// The desktop notice at a backup's end, on every system alike: its summary
// and body, each in the window's language, then in English.
#pragma once

#include <string>

// What became of the file that a failed command was to replace.
enum class TEarlierFile { None, Kept, Gone };

// The desktop notice at a backup's end: what became of the file whose
// place on this system is RealPath.
struct TNoticeText {
  std::string Summary;
  std::string Body;  // plain text, lines ended by "\n" but the last
};
// Written bytes were saved as RealPath after Elapsed.
TNoticeText SuccessNotice(const std::string& RealPath, long long Written, long long Seconds);
// The command failed with Status, or, when Reason is not empty, for that
// reason (an error of command.com's own, shown on one line, or
// StoppedReason()); Earlier tells what became of the file at RealPath, the
// place it is in at the end. The body ends with ProgramSaid, the program's
// own last line of error output, when it is not empty.
TNoticeText FailureNotice(int Status, const std::string& Reason, const std::string& RealPath,
                          TEarlierFile Earlier, const std::string& ProgramSaid = "");

// A backup whose terminal ended, or let a minute pass, without running
// command.com: nothing was started, nothing written.
TNoticeText NotStartedNotice();

// The one action of the notice at a backup's end: open the saved file's folder.
std::string OpenFolderAction();
