#include "commandcom/win32/Win32CommandHost.h"

#include <windows.h>

#include <chrono>
#include <optional>

#include "commandcom/win32/StopEvents.h"
#include "commandcom/win32/TerminalWrite.h"
#include "commandcom/win32/Win32CommandSystem.h"
#include "notice/win32/Notice.h"
#include "system/win32/WideText.h"

namespace {

// Started in a console of its own: nobody else is attached to it.
bool OwnsItsConsole() {
  DWORD Attached[2];
  return GetConsoleProcessList(Attached, 2) == 1;
}

bool IsThere(const std::string& Path) {
  return GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The last ">" target of a command and whether something is at its place.
std::optional<TOutputTarget> LastReplaced(const TCommand& Command) {
  const TRedirection* Last = LastRedirection(Command, TRedirectionKind::Output);
  if (!Last)
    return std::nullopt;
  return TOutputTarget{Last->Target, IsThere(Last->Target)};
}

}  // namespace

TWin32CommandHost::TWin32CommandHost() : OwnConsole(OwnsItsConsole()) {}

void TWin32CommandHost::Write(const std::string& Text) {
  // A console that is gone has nobody to read it.
  (void)WriteToTerminal(GetStdHandle(STD_ERROR_HANDLE), Text);
}

// By what runs, as a launch titles the terminal on other systems: the file
// it writes, not this program's path.
void TWin32CommandHost::Title(const std::string& Title) {
  SetConsoleTitleW(WideFromUtf8(Title).c_str());
}

TCommandEnd TWin32CommandHost::Run(const TCommand& Command, bool* /*ErrorShown*/) {
  TCommandEnd End;
  End.Replaced = LastReplaced(Command);
  // From here until the files are settled a stop removes the temporaries
  // rather than ending command.com at once.
  const TStopGuard Guard;
  TWin32CommandSystem System;
  const auto Start = std::chrono::steady_clock::now();
  static_cast<TRunOutcome&>(End) = RunParsedCommand(System, Command);
  End.Elapsed =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - Start);
  // The note claims an earlier file only where one is there still.
  if (End.Replaced && End.Replaced->Existed)
    End.Replaced->Gone = !IsThere(End.Replaced->Typed);
  return End;
}

void TWin32CommandHost::SendNotice(const TNoticeText& Text, const std::string& Place, bool Failed) {
  ::SendNotice(BalloonText(Text, Place), Failed);
}

bool TWin32CommandHost::NobodyToPressEnter(const TCommandEnd& /*End*/) const {
  return StopReason() == TStop::Close;
}

void TWin32CommandHost::WaitForEnter() {
  const HANDLE Input = GetStdHandle(STD_INPUT_HANDLE);
  char c = 0;
  DWORD Got = 0;
  while (ReadFile(Input, &c, 1, &Got, nullptr) && Got == 1) {
    if (c == '\n')
      return;
  }
}
