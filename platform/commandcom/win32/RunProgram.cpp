#include "commandcom/win32/RunProgram.h"
#include "system/Error.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "commandcom/CommandMessages.h"
#include "commandcom/ErrorTail.h"
#include "commandcom/win32/Redirections.h"
#include "commandcom/win32/StopEvents.h"
#include "commandcom/win32/SystemError.h"
#include "commandcom/win32/TerminalWrite.h"
#include "system/SecretText.h"
#include "system/win32/CommandLineLimit.h"
#include "system/win32/Handle.h"
#include "system/win32/InheritedHandles.h"
#include "system/win32/WideText.h"

namespace {

// The progress line is redrawn twice a second.
constexpr ULONGLONG RedrawInterval = 500;

// Word as the C runtime reads it back into one argv entry: quoted when it
// holds a blank or a quote or is empty; backslashes are doubled only where
// a quote follows them, the word's own or the closing one.
void AppendQuoted(std::string& Line, const std::string& Word) {
  if (!Word.empty() && Word.find_first_of(" \t\n\v\"") == std::string::npos) {
    Line += Word;
    return;
  }
  Line += '"';
  std::size_t Backslashes = 0;
  for (const char c : Word) {
    if (c == '\\') {
      ++Backslashes;
      continue;
    }
    Line.append(c == '"' ? 2 * Backslashes + 1 : Backslashes, '\\');
    Backslashes = 0;
    Line += c;
  }
  Line.append(2 * Backslashes, '\\');
  Line += '"';
}

// A duplicate of Handle that a child can inherit; nullptr for none.
THandle InheritableCopy(HANDLE Handle) {
  HANDLE Copy = nullptr;
  if (Handle == nullptr || Handle == INVALID_HANDLE_VALUE ||
      !DuplicateHandle(GetCurrentProcess(), Handle, GetCurrentProcess(), &Copy, 0, TRUE,
                       DUPLICATE_SAME_ACCESS))
    return nullptr;
  return THandle(Copy);
}

// A pipe for the program's error output: command.com's end overlapped, so
// it is waited for with the program; the program's end inheritable.
[[nodiscard]] bool MakeErrorPipe(THandle* Ours, THandle* Theirs) {
  static std::random_device Random;
  const std::string Name = "\\\\.\\pipe\\dbbackup-commandcom-" +
                           std::to_string(GetCurrentProcessId()) + "-" + std::to_string(Random());
  const HANDLE Read = CreateNamedPipeA(
      Name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 65536, 0,
      nullptr);
  if (Read == INVALID_HANDLE_VALUE)
    return false;
  Ours->reset(Read);
  SECURITY_ATTRIBUTES Inherited{sizeof Inherited, nullptr, TRUE};
  const HANDLE Write = CreateFileA(Name.c_str(), GENERIC_WRITE, 0, &Inherited, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  if (Write == INVALID_HANDLE_VALUE)
    return false;
  Theirs->reset(Write);
  return true;
}

// The job the program runs in: closing command.com's handle to it, at the
// end or when command.com is ended, ends everything in it.
THandle MakeJob() {
  THandle Job(CreateJobObjectA(nullptr, nullptr));
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION Limits{};
  Limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (Job && !SetInformationJobObject(Job.get(), JobObjectExtendedLimitInformation, &Limits,
                                      sizeof Limits))
    Job.reset();
  return Job;
}

// The program's error output as it comes, read without blocking anything:
// shown, and its end kept.
class TErrorReader {
 public:
  TErrorReader(HANDLE Pipe, TProgressLine& Progress)
      : Pipe(Pipe), Progress(Progress), Done(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    Request.hEvent = Done.get();
    Open = Pipe != nullptr && Done != nullptr;
  }
  TErrorReader(const TErrorReader&) = delete;
  TErrorReader& operator=(const TErrorReader&) = delete;
  ~TErrorReader() {
    if (Reading) {
      CancelIoEx(Pipe, &Request);
      DWORD Got = 0;
      GetOverlappedResult(Pipe, &Request, &Got, TRUE);
    }
  }

  // The event to wait for, or nullptr when nothing is to come.
  HANDLE Event() {
    while (Open && !Reading) {
      DWORD Got = 0;
      if (ReadFile(Pipe, Buffer, sizeof Buffer, &Got, &Request)) {
        Relay(Got);
      } else if (GetLastError() == ERROR_IO_PENDING) {
        Reading = true;
      } else {
        Open = false;  // the program's end is closed
      }
    }
    return Reading ? Done.get() : nullptr;
  }
  // Relays what the finished read brought.
  void Collect() {
    DWORD Got = 0;
    if (GetOverlappedResult(Pipe, &Request, &Got, FALSE))
      Relay(Got);
    else if (GetLastError() != ERROR_IO_INCOMPLETE)
      Open = false;
    else
      return;
    Reading = false;
  }
  // Relays what has come up to now, and stops: a program's child holding
  // the pipe must not keep command.com waiting.
  void Drain() {
    if (Reading)
      Collect();
    DWORD Ready = 0;
    while (Open && !Reading && PeekNamedPipe(Pipe, nullptr, 0, nullptr, &Ready, nullptr) &&
           Ready > 0) {
      Event();
      if (Reading)
        Collect();
    }
  }

  // The last line the program wrote.
  std::string LastLine() const { return Tail.LastLine(); }

 private:
  void Relay(DWORD Got) {
    Progress.Relay(Buffer, Got);
    Tail.Add(std::string_view(Buffer, Got));
  }

  HANDLE Pipe;
  TProgressLine& Progress;
  TErrorTail Tail;
  THandle Done;
  OVERLAPPED Request{};
  char Buffer[4096];
  bool Open = false;
  bool Reading = false;
};

// A program reading a password from the console (_getch, as the MySQL
// clients' prompt does) keeps the console's echo off while it waits, and
// its prompt, written to the console itself, must stay readable.
bool ConsoleHidesTyping() {
  DWORD Mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &Mode) && (Mode & ENABLE_ECHO_INPUT) == 0;
}

// Waits for Process while drawing the progress line, relaying its error
// output and stopping it (and all it started) when told to.
TProgramEnd Supervise(HANDLE Process, HANDLE Job, TProgressLine& Progress, HANDLE ErrorPipe) {
  TProgramEnd End{1, false};
  TErrorReader Errors(ErrorPipe, Progress);
  ULONGLONG NextRedraw = GetTickCount64() + RedrawInterval;
  for (;;) {
    // The program first: once it has ended nothing else matters.
    HANDLE Waited[3] = {Process};
    DWORD Count = 1;
    const bool WaitsForStop = !End.Stopped && StopEvent();
    if (WaitsForStop)
      Waited[Count++] = StopEvent();
    const HANDLE Read = Errors.Event();
    if (Read)
      Waited[Count++] = Read;
    const ULONGLONG Now = GetTickCount64();
    const DWORD Timeout =
        Progress.Enabled() ? static_cast<DWORD>(NextRedraw > Now ? NextRedraw - Now : 0) : INFINITE;
    const DWORD Woke = WaitForMultipleObjects(Count, Waited, FALSE, Timeout);
    if (Woke == WAIT_OBJECT_0 || Woke == WAIT_FAILED)
      break;
    if (WaitsForStop && Woke == WAIT_OBJECT_0 + 1) {
      if (!Job || !TerminateJobObject(Job, StoppedStatus))
        TerminateProcess(Process, StoppedStatus);
      End.Stopped = true;
    } else if (Read && Woke == WAIT_OBJECT_0 + Count - 1) {
      Errors.Collect();
    }
    if (Progress.Enabled() && GetTickCount64() >= NextRedraw) {
      Progress.Tick(ConsoleHidesTyping());
      // After a stall the redraws go on from now rather than catching up.
      NextRedraw = std::max(NextRedraw + RedrawInterval, GetTickCount64());
    }
  }
  Errors.Drain();
  Progress.Erase();
  End.LastErrorLine = Errors.LastLine();
  DWORD Status = 1;
  GetExitCodeProcess(Process, &Status);
  End.Status = static_cast<int>(Status);
  return End;
}

// The command line that gives a C runtime program the argv
// {Path, Arguments...}.
std::string QuotedCommandLine(const std::string& Path, const std::vector<std::string>& Arguments) {
  // Room first for the longest quoting: a line that grows leaves the
  // password behind in freed memory.
  std::size_t Room = Path.size() + 2;
  for (const std::string& Word : Arguments)
    Room += 2 * Word.size() + 3;
  std::string Line;
  Line.reserve(Room);
  // The program's own name ends at the next quote, whatever it holds.
  Line += '"';
  Line += Path;
  Line += '"';
  for (const std::string& Word : Arguments) {
    Line += ' ';
    AppendQuoted(Line, Word);
  }
  return Line;
}

bool IsConsole(HANDLE Handle) {
  DWORD Mode = 0;
  return GetConsoleMode(Handle, &Mode);
}

}  // namespace

TProgramEnd RunProgram(const TProgram& Program, const TRedirectedFiles& Files, std::string* Error) {
  if (StopReason() != TStop::None)
    return {static_cast<int>(StoppedStatus), true};
  // Checked here and started by the wide call (CommandLineLimit.h): a cut
  // line could still name a database, only another one.
  std::string Line = QuotedCommandLine(Program.Path, Program.Arguments);
  std::wstring CommandLine = WideFromUtf8(Line);
  WipeSecret(Line);
  const TWipeAtExit CommandLineWipe(CommandLine);
  if (!FitsCommandLine(CommandLine)) {
    Fail(Error, ProgramLineTooLongMessage(Program.Name, CommandLineLimit - 1));
    return {1, false};
  }
  const HANDLE OwnError = GetStdHandle(STD_ERROR_HANDLE);
  const HANDLE InputFile = HandleOf(Files.Input());
  const HANDLE OutputFile = HandleOf(Files.Output());
  TProgressLine Progress =
      ProgressLineOn(OutputFile, Files.OutputStart(), OwnError, IsConsole(OwnError), Program.Name);
  THandle ErrorRead, ErrorWrite;
  if (!MakeErrorPipe(&ErrorRead, &ErrorWrite)) {
    Fail(Error, CannotStartMessage(SystemReason(GetLastError())));
    return {1, false};
  }
  const THandle Input = InheritableCopy(InputFile ? InputFile : GetStdHandle(STD_INPUT_HANDLE));
  const THandle Output = InheritableCopy(OutputFile ? OutputFile : GetStdHandle(STD_OUTPUT_HANDLE));
  const THandle ErrorOutput = std::move(ErrorWrite);

  STARTUPINFOEXW Start{};
  Start.StartupInfo.cb = sizeof Start;
  Start.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  Start.StartupInfo.hStdInput = Input.get();
  Start.StartupInfo.hStdOutput = Output.get();
  Start.StartupInfo.hStdError = ErrorOutput.get();
  // Only these three are inherited, whatever else is inheritable.
  std::vector<HANDLE> Inherited;
  for (const THandle* Each : {&Input, &Output, &ErrorOutput}) {
    if (*Each)
      Inherited.push_back(Each->get());
  }
  const bool Inherits = !Inherited.empty();
  const TInheritedHandles InheritOnly(std::move(Inherited));
  Start.lpAttributeList = InheritOnly.List();

  PROCESS_INFORMATION Started{};
  const bool Created =
      CreateProcessW(WideFromUtf8(Program.Path).c_str(), CommandLine.data(), nullptr, nullptr,
                     Inherits, CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                     &Start.StartupInfo, &Started);
  const DWORD CreateError = GetLastError();
  if (!Created) {
    Fail(Error, CannotRunMessage(Program.Name, SystemReason(CreateError, Program.Name)));
    return {1, false};
  }
  const THandle Process(Started.hProcess);
  const THandle Thread(Started.hThread);
  // Without a job (the system refused one) the program still runs; only
  // what it leaves behind when command.com is ended outright is its own.
  THandle Job = MakeJob();
  if (Job && !AssignProcessToJobObject(Job.get(), Process.get()))
    Job.reset();
  ResumeThread(Thread.get());
  return Supervise(Process.get(), Job.get(), Progress, ErrorRead.get());
}
