// The line in the interpreter's window that shows a dump moving: while a
// program's output goes into a file, "已寫入 52.3 MB，12 秒" is rewritten in
// place twice a second, so a person watching a large dump sees it grow.
//
// It is drawn only on a terminal, only once the file has grown (a program
// asking for a password first must keep its prompt), and only while the
// cursor stands at the start of a line. The program's own error output is
// relayed through Relay, which erases the line first, so the two never mix;
// the line never reaches the output file.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>

class TProgressLine {
 public:
  // Watches OutputFd (its growth beyond OutputStart) and draws on
  // TerminalFd; does nothing at all when Enabled is false.
  TProgressLine(int OutputFd, off_t OutputStart, int TerminalFd, bool Enabled);

  bool Enabled() const { return IsEnabled; }
  // Redraws the line with the file's current size.
  void Tick();
  // Writes the program's error output, keeping the line out of its way.
  void Relay(const char* Data, std::size_t Size);
  // Takes the line off the screen, before notes and at the end.
  void Erase();

  // The text of the line for Written bytes after Elapsed.
  static std::string Text(off_t Written, std::chrono::seconds Elapsed);

 private:
  void Write(const std::string& Text);

  int OutputFd;
  off_t OutputStart;
  int TerminalFd;
  bool IsEnabled;
  bool Shown = false;
  bool AtLineStart = true;
  std::chrono::steady_clock::time_point Started;
};
