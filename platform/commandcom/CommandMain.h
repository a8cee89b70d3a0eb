// command.com's way from its parameters to its exit status, the same on
// every system: the command parsed and run (CommandRun.h), then its end: a
// notice of the file it wrote, and, in a window of its own, a failed
// command waits for Enter so its error stays readable, under a note that
// says what became of the file it was to replace. Each system's command.com
// gives the console, the run and the notice (TCommandHost); nothing here
// calls the system.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "commandcom/CommandMessages.h"
#include "commandcom/CommandRun.h"

// How command.com's command ended: the run's outcome, with its Error the
// sentence command.com failed the command with, and what the end words and
// the notice say besides.
struct TCommandEnd : TRunOutcome {
  // The last ">" target, as it stood before the command, then as the end
  // found it.
  std::optional<TOutputTarget> Replaced;
  // How long the program ran.
  std::chrono::seconds Elapsed{0};
};

// What command.com needs of the system around the command.
class TCommandHost {
 public:
  virtual ~TCommandHost() = default;

  // command.com has its window to itself: nobody else reads it or types
  // in it.
  virtual bool OwnsWindow() const = 0;
  // Writes Text, as it stands, where command.com's errors go.
  virtual void Write(const std::string& Text) = 0;
  // Titles the window of its own.
  virtual void Title(const std::string& Title) = 0;

  // Runs Command as CommandRun.h says, its last ">" target found before and
  // settled after; *ErrorShown when the End's Error has been written
  // already.
  virtual TCommandEnd Run(const TCommand& Command, bool* ErrorShown) = 0;

  // A notice is sent for a command whose output went to Replaced.
  virtual bool Notices(const TOutputTarget& Replaced) const = 0;
  // Sends it; Place is the file's place as the text names it.
  virtual void SendNotice(const TNoticeText& Text, const std::string& Place, bool Failed) = 0;

  // The notice is sent: a stop held so far may take effect now.
  virtual void ReleaseStops() {}
  // Told to stop, or its window gone: nobody is there to press Enter.
  virtual bool NobodyToPressEnter(const TCommandEnd& End) const = 0;
  // Waits for a line (or the end) on standard input.
  virtual void WaitForEnter() = 0;
};

// The command of Parameters run, or InvocationError, when not empty, shown
// in its place; its exit status.
int CommandMain(TCommandHost& Host, const std::string& Parameters,
                const std::string& InvocationError = "");
