// command.com's host on POSIX (CommandMain.h): the terminal it writes to,
// titled by an escape sequence, drive C: prepared before each command and
// its file found through the drive's mapping, the desktop notice, and the
// stop signals held until the notice is sent.
#pragma once

#include <string>

#include "commandcom/CommandMain.h"

class TPosixCommandHost : public TCommandHost {
 public:
  // HoldOnError: started in a window of its own (--hold-on-error).
  explicit TPosixCommandHost(bool HoldOnError) : HoldOnError(HoldOnError) {}

  bool OwnsWindow() const override { return HoldOnError; }
  void Write(const std::string& Text) override;
  void Title(const std::string& Title) override;
  TCommandEnd Run(const TCommand& Command, bool* ErrorShown) override;
  // A notice for a command whose output went to a file on drive C:.
  bool Notices(const TOutputTarget& Replaced) const override { return !Replaced.Real.empty(); }
  void SendNotice(const TNoticeText& Text, const std::string& Place, bool Failed) override;
  void ReleaseStops() override;
  // A stop that came while the program ran was passed on to it, or its
  // window went.
  bool NobodyToPressEnter(const TCommandEnd& End) const override { return End.Stopped; }
  void WaitForEnter() override;

 private:
  bool HoldOnError;
};
