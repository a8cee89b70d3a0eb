// The line in the interpreter's window that shows a dump moving: while a
// program's output goes into a file, "已寫入 52.3 MB，12 秒 52.3 MB written
// in 12 s" is rewritten in place twice a second, so a person watching a
// large dump sees it grow. Before the first byte, from the first second on,
// it says that the program is waited for: "等待 mysqldump 回應…12 秒 Waiting
// for mysqldump to respond… 12 s", so a server that never answers leaves no
// blank window. A wait has no limit of ours (a dump may rightly wait for a
// table's lock), but once it has lasted LongWait the two lines of
// LongWaitHint (CommandMessages.h) are written above the line, once: a
// person who has waited that long is deciding whether to give up, and is
// told that closing the window stops the backup and leaves the earlier
// file as it was.
//
// It is drawn only on a terminal and only while the cursor stands at the
// start of a line. A program that asks for a password at the terminal
// itself must keep its prompt: the size is drawn only once the file has
// grown, which comes after the answer, and the waiting line not while the
// terminal hides what is typed, as it does for a password. The program's
// own error output is relayed through Relay, which erases the line first,
// so the two never mix; the line never reaches the output file.
//
// What to draw and when is decided here for every system alike; the file's
// size and the writing to the terminal are the system's own (each backend's
// TerminalWrite.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The output file's size, read by the system; nothing when it cannot tell.
// Empty: the output is no file.
using TOutputSize = std::function<std::optional<std::int64_t>()>;
// Writes to the terminal, as the system does (WriteToTerminal in each
// backend); a terminal nobody reads any more is no fault.
using TTerminalWrite = std::function<void(std::string_view)>;

class TProgressLine {
 public:
  // Ten seconds: a server that answers at all, near or far, sends a dump's
  // first bytes within a second or two, and ten seconds is about as long
  // as a person keeps their mind on a wait before they wonder whether to
  // give up on it.
  static constexpr std::chrono::seconds LongWait{10};

  // Watches the output's growth beyond OutputStart for Program (as the
  // command names it) and draws on Terminal; does nothing at all when
  // Enabled is false or the output is no file.
  TProgressLine(TOutputSize OutputSize, std::int64_t OutputStart, TTerminalWrite Terminal,
                bool Enabled, std::string_view Program);

  bool Enabled() const { return IsEnabled; }
  std::chrono::steady_clock::time_point Started() const { return StartedAt; }
  // Redraws the line as of Now: the file's current size, or the wait for
  // the program's first byte. HidesTyping: the terminal does not echo what
  // is typed (the system's answer, which the caller asks for).
  void Tick(bool HidesTyping = false,
            std::chrono::steady_clock::time_point Now = std::chrono::steady_clock::now());
  // Writes the program's error output, keeping the line out of its way.
  void Relay(const char* Data, std::size_t Size);
  // Takes the line off the screen, before notes and at the end.
  void Erase();

  // The text of the line for Written bytes after Elapsed.
  static std::string Text(std::int64_t Written, std::chrono::seconds Elapsed);
  // The text of the line while Program (as the command names it: only its
  // file name is shown) has written nothing after Elapsed.
  static std::string WaitingText(std::string_view Program, std::chrono::seconds Elapsed);

 private:
  void DrawWait(std::chrono::seconds Elapsed);
  void Write(const std::string& Text);

  TOutputSize OutputSize;
  std::int64_t OutputStart;
  TTerminalWrite Terminal;
  bool IsEnabled;
  std::string Program;
  bool Shown = false;
  bool HintShown = false;
  bool AtLineStart = true;
  std::chrono::steady_clock::time_point StartedAt;
};
