// command.com's host on Windows (CommandMain.h): the console it writes to
// and titles, when it has that console to itself, the notice from the
// notification area (Notice.h), and the stop events (StopEvents.h).
#pragma once

#include <string>

#include "commandcom/CommandMain.h"

class TWin32CommandHost : public TCommandHost {
 public:
  TWin32CommandHost();

  bool OwnsWindow() const override { return OwnConsole; }
  void Write(const std::string& Text) override;
  void Title(const std::string& Title) override;
  TCommandEnd Run(const TCommand& Command, bool* ErrorShown) override;
  // A notice in a window of its own.
  bool Notices(const TOutputTarget& /*Replaced*/) const override { return OwnConsole; }
  void SendNotice(const TNoticeText& Text, const std::string& Place, bool Failed) override;
  // Its window closing.
  bool NobodyToPressEnter(const TCommandEnd& End) const override;
  void WaitForEnter() override;

 private:
  bool OwnConsole;
};
