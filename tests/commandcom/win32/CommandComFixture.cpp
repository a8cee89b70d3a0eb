/*
 * Runs command.com as a child process in a throwaway folder world and gathers its exit status,
 * both output streams and the files it leaves. SetUp builds the world and records Baseline; Start
 * launches the child with pipes, and two threads drain its output into strings guarded by one
 * mutex, signalling each arrival through a shared condition variable. Finish closes the input,
 * waits for the end and joins those threads, after which the strings can be read without the lock.
 * RunCases and RunPromise put the baseline back before each case, then compare everything against
 * that baseline plus the changes the case lists.
 */
#include "tests/commandcom/win32/CommandComFixture.h"

#include <windows.h>

#include <chrono>
#include <cstring>

#include "system/win32/WideText.h"

namespace {

constexpr auto HangLimit = std::chrono::seconds(20);

// command.com started from a prompt shares the prompt's console. Run by
// ctest the tests have none, so they make one: without it command.com
// would get a console of its own, as in a window of its own.
void HaveConsole() {
  DWORD Attached = 0;
  // The call returns the number of attached processes even when the buffer is too small for them,
  // so one slot is enough: only 0, meaning no console, matters.
  if (GetConsoleProcessList(&Attached, 1) == 0) {
    FreeConsole();
    AllocConsole();
  }
}

// The size check comes first because the subtraction would wrap round for an End longer than Text,
// and compare would throw. An empty End matches any Text.
bool EndsWith(const std::string& Text, const std::string& End) {
  return Text.size() >= End.size() && Text.compare(Text.size() - End.size(), End.size(), End) == 0;
}

// Works depth first, since RemoveDirectoryA takes only an empty folder. Failures are passed over.
void RemoveTree(const std::string& Folder) {
  WIN32_FIND_DATAA Found;
  const HANDLE Search = FindFirstFileA((Folder + "\\*").c_str(), &Found);
  if (Search != INVALID_HANDLE_VALUE) {
    do {
      const std::string Name = Found.cFileName;
      if (Name == "." || Name == "..")
        continue;
      const std::string Path = Folder + "\\" + Name;
      if (Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(Path);
      } else {
        // DeleteFileA refuses a read-only file, and the world holds one (readonly.txt).
        SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(Path.c_str());
      }
    } while (FindNextFileA(Search, &Found));
    // The search is closed before the folder is removed, because an open search handle keeps the
    // folder in use.
    FindClose(Search);
  }
  RemoveDirectoryA(Folder.c_str());
}

// Every file under Folder, hidden ones too, but the programs.
void ListFiles(const std::string& Folder, const std::string& Prefix, TFiles* Files) {
  // Folder grows with backslashes for the system while Prefix grows with slashes for the keys:
  // x.txt in sub is read from Folder\sub\x.txt and stored as "sub/x.txt". A folder without listed
  // files leaves no trace in the map.
  WIN32_FIND_DATAA Found;
  const HANDLE Search = FindFirstFileA((Folder + "\\*").c_str(), &Found);
  if (Search == INVALID_HANDLE_VALUE)
    return;
  do {
    const std::string Name = Found.cFileName;
    if (Name == "." || Name == "..")
      continue;
    if (Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      ListFiles(Folder + "\\" + Name, Prefix + Name + "/", Files);
    else if (!EndsWith(Name, ".exe") && !EndsWith(Name, ".com") && !EndsWith(Name, ".bat"))
      (*Files)[Prefix + Name] = ReadFile(Folder + "\\" + Name);
  } while (FindNextFileA(Search, &Found));
  FindClose(Search);
}

// This process's environment with PATH set to Path alone.
std::string EnvironmentWithPath(const std::string& Path) {
  std::string Block;
  char* const Strings = GetEnvironmentStringsA();
  // The block is a run of zero-terminated strings closed by an empty one, so each step skips an
  // entry and its zero.
  for (const char* Entry = Strings; *Entry; Entry += std::strlen(Entry) + 1) {
    // Case is ignored because Windows often spells the name "Path". The "=" is part of the
    // comparison, so PATHEXT is kept.
    if (_strnicmp(Entry, "PATH=", 5) != 0)
      Block.append(Entry, std::strlen(Entry) + 1);
  }
  FreeEnvironmentStringsA(Strings);
  Block += "PATH=" + Path;
  // The first zero ends the PATH entry, the second ends the block.
  Block += '\0';
  Block += '\0';
  return Block;
}

void ReadAll(HANDLE Pipe, std::mutex& Lock, std::condition_variable& Came, std::string& Text,
             bool* Closed) {
  char Buffer[4096];
  DWORD Got = 0;
  // The read blocks without holding Lock, so waiting tests can look at the text meanwhile. It
  // fails, ending the loop, once every process holding the pipe's write end has closed it.
  while (ReadFile(Pipe, Buffer, sizeof Buffer, &Got, nullptr) && Got > 0) {
    const std::lock_guard<std::mutex> Hold(Lock);
    Text.append(Buffer, Got);
    Came.notify_all();
  }
  CloseHandle(Pipe);
  const std::lock_guard<std::mutex> Hold(Lock);
  // Null for standard output, whose closing no waiter asks about.
  if (Closed)
    *Closed = true;
  Came.notify_all();
}

}  // namespace

// The test programs and command.com are built into one folder.
std::string BuildFolder() {
  char Path[MAX_PATH * 3] = "";
  // The buffer allows three bytes for each of MAX_PATH characters, the most a UTF-16 unit takes in
  // UTF-8.
  GetModuleFileNameA(nullptr, Path, sizeof Path - 1);
  std::string Folder = Path;
  return Folder.substr(0, Folder.rfind('\\'));
}

std::string CommandComPath() { return BuildFolder() + "\\command.com"; }

void WriteFile(const std::string& Path, const std::string& Content) {
  // CREATE_ALWAYS with normal attributes is refused on a hidden or read-only file, so callers
  // clear those attributes first. A failed ASSERT here returns from this helper only; the caller
  // carries on with the failure recorded.
  const HANDLE File = CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(File, INVALID_HANDLE_VALUE) << Path;
  DWORD Wrote = 0;
  const BOOL Written =
      ::WriteFile(File, Content.data(), static_cast<DWORD>(Content.size()), &Wrote, nullptr);
  CloseHandle(File);
  ASSERT_TRUE(Written && Wrote == Content.size()) << Path;
}

std::string ReadFile(const std::string& Path) {
  const HANDLE File = CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  std::string Content;
  // A file that cannot be opened reads as empty, the same as an empty one.
  if (File == INVALID_HANDLE_VALUE)
    return Content;
  char Buffer[65536];
  DWORD Got = 0;
  while (::ReadFile(File, Buffer, sizeof Buffer, &Got, nullptr) && Got > 0)
    Content.append(Buffer, Got);
  CloseHandle(File);
  return Content;
}

TCommandComProcess::TCommandComProcess(const std::string& CommandLine, const std::string& Folder,
                                       const std::string& Environment, unsigned long Flags,
                                       void* ErrorOutput) {
  // Both ends of each pipe start out inheritable; the loop below takes that back for the test's
  // own ends. Otherwise the child would hold a write end of its own input and never see it end.
  SECURITY_ATTRIBUTES Inherited{sizeof Inherited, nullptr, TRUE};
  HANDLE InRead, InWrite, OutRead, OutWrite, ErrRead, ErrWrite;
  if (!CreatePipe(&InRead, &InWrite, &Inherited, 0))
    return;
  CreatePipe(&OutRead, &OutWrite, &Inherited, 0);
  CreatePipe(&ErrRead, &ErrWrite, &Inherited, 0);
  for (const HANDLE Ours : {InWrite, OutRead, ErrRead})
    SetHandleInformation(Ours, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW Start{};
  Start.cb = sizeof Start;
  Start.dwFlags = STARTF_USESTDHANDLES;
  Start.hStdInput = InRead;
  Start.hStdOutput = OutWrite;
  // A given ErrorOutput must be inheritable and stays the caller's to close. Err then stays empty.
  Start.hStdError = ErrorOutput ? ErrorOutput : ErrWrite;
  // The wide call, as dbbackup's launch makes it: the ANSI one cuts a line
  // of UTF-8 over 65,535 bytes.
  std::wstring Line = WideFromUtf8(CommandLine);
  std::string Block = Environment;
  PROCESS_INFORMATION Info{};
  // CreateProcessW may write into the command line, hence the mutable copy. The environment is
  // passed as bytes, so Flags must not contain CREATE_UNICODE_ENVIRONMENT.
  if (CreateProcessW(WideFromUtf8(CommandComPath()).c_str(), Line.data(), nullptr, nullptr, TRUE,
                     Flags, Block.data(), WideFromUtf8(Folder).c_str(), &Start, &Info)) {
    CloseHandle(Info.hThread);
    Process = Info.hProcess;
    ProcessId = Info.dwProcessId;
  } else {
    Error = GetLastError();
  }
  // The readers see the end of a pipe only when no write end is left, this process's copies
  // included. After a failed start this lets them end at once.
  for (const HANDLE Theirs : {InRead, OutWrite, ErrWrite})
    CloseHandle(Theirs);
  Input = InWrite;
  OutReader = std::thread(ReadAll, OutRead, std::ref(Lock), std::ref(Came), std::ref(Out), nullptr);
  ErrReader =
      std::thread(ReadAll, ErrRead, std::ref(Lock), std::ref(Came), std::ref(Err), &ErrClosed);
}

TCommandComProcess::~TCommandComProcess() {
  // The threads refer to members of this object, so they must be joined before it goes. They are
  // no longer joinable if Finish has already run.
  if (OutReader.joinable())
    Finish();
}

void TCommandComProcess::Write(const std::string& Text) {
  DWORD Wrote = 0;
  ::WriteFile(Input, Text.data(), static_cast<DWORD>(Text.size()), &Wrote, nullptr);
}

void TCommandComProcess::CloseInput() {
  // Clearing the handle lets Finish follow an explicit CloseInput without closing it twice.
  if (Input)
    CloseHandle(Input);
  Input = nullptr;
}

bool TCommandComProcess::ReadErrorUntil(const std::string& Text) {
  std::unique_lock<std::mutex> Hold(Lock);
  // Closing ends the wait early, so the text is tested once more to tell the two apart. Text must
  // be the last thing written: output following it at once can hide the match.
  return Came.wait_for(Hold, HangLimit, [&] { return EndsWith(Err, Text) || ErrClosed; }) &&
         EndsWith(Err, Text);
}

bool TCommandComProcess::ReadErrorToEnd() {
  std::unique_lock<std::mutex> Hold(Lock);
  return Came.wait_for(Hold, HangLimit, [&] { return ErrClosed; });
}

void TCommandComProcess::Kill() {
  // The handle is kept, so Finish can still collect the status, here 1, and close it.
  if (Process)
    TerminateProcess(Process, 1);
}

std::string TCommandComProcess::ErrorSoFar() {
  const std::lock_guard<std::mutex> Hold(Lock);
  return Err;
}

bool TCommandComProcess::Running() const {
  return Process && WaitForSingleObject(Process, 0) == WAIT_TIMEOUT;
}

// To be called once: a second call would join threads already joined, which throws.
TRunResult TCommandComProcess::Finish() {
  TRunResult Result;
  CloseInput();
  if (Process) {
    if (WaitForSingleObject(Process, static_cast<DWORD>(HangLimit.count() * 1000)) ==
        WAIT_OBJECT_0) {
      DWORD Status = 0;
      GetExitCodeProcess(Process, &Status);
      // The cast makes a crash code negative: 0xC0000005 becomes -1073741819, as the cases write
      // it.
      Result.Status = static_cast<int>(Status);
    } else {
      // Result.Status keeps its initial -1, which marks a run that had to be ended.
      TerminateProcess(Process, 1);
      WaitForSingleObject(Process, INFINITE);
    }
    CloseHandle(Process);
    Process = nullptr;
  }
  // These joins also wait for any program command.com started that still holds the output pipes.
  OutReader.join();
  ErrReader.join();
  Result.Out = Out;
  Result.Err = Err;
  return Result;
}

void CommandComTest::SetUp() {
  HaveConsole();
  static int Worlds = 0;
  char Temporary[MAX_PATH * 3] = "";
  GetTempPathA(sizeof Temporary, Temporary);
  // Wine gives a process id again soon after its process has ended, and a
  // world that an earlier test kept (a failed one's) may hold the name: the
  // first name free is taken.
  const std::string Prefix =
      std::string(Temporary) + "dbbackup-commandcom-" + std::to_string(GetCurrentProcessId()) + "-";
  bool Made = false;
  do {
    Scratch = Prefix + std::to_string(++Worlds);
    Made = CreateDirectoryA(Scratch.c_str(), nullptr);
  } while (!Made && GetLastError() == ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(Made) << Scratch;
  Here = Scratch + "\\here";
  Bin = Scratch + "\\bin";
  // The order matters, as CreateDirectoryA makes one level only: Here must exist before its sub.
  for (const std::string& Folder : {Here, Here + "\\sub", Bin})
    ASSERT_TRUE(CreateDirectoryA(Folder.c_str(), nullptr)) << Folder;
  const std::string Program = BuildFolder() + "\\commandcom_test_program.exe";
  // prefer as .com and .exe, and here.exe in both folders, let a test tell which one the search
  // finds first.
  for (const std::string& Copy :
       {Bin + "\\args.exe", Bin + "\\status.exe", Bin + "\\emit.exe", Bin + "\\both.exe",
        Bin + "\\copyin.exe", Bin + "\\hang.exe", Bin + "\\fill.exe", Bin + "\\withexe.exe",
        Bin + "\\prefer.com", Bin + "\\prefer.exe", Bin + "\\here.exe", Here + "\\here.exe",
        Here + "\\sub\\tool.exe"})
    ASSERT_TRUE(CopyFileA(Program.c_str(), Copy.c_str(), TRUE)) << Copy;
  const std::string AnsiProgram = BuildFolder() + "\\commandcom_ansi_test_program.exe";
  ASSERT_TRUE(CopyFileA(AnsiProgram.c_str(), (Bin + "\\ansiargs.exe").c_str(), TRUE));
  WriteFile(Bin + "\\withbat.bat", "@echo bin\\withbat.bat\r\n");
  WriteFile(Here + "\\input.txt", "line one\nline two\n");
  WriteFile(Here + "\\old.txt", "old\n");
  WriteFile(Here + "\\readonly.txt", "kept\n");
  SetFileAttributesA((Here + "\\readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  // Taken last, it holds input.txt, old.txt and readonly.txt; sub contains only a program, which
  // is not listed.
  Baseline = CurrentFiles();
}

void CommandComTest::TearDown() { RemoveTree(Scratch); }

std::string CommandComTest::Expand(const std::string& Text) const {
  std::string Expanded = Text;
  for (const auto& [Name, Value] : {std::pair{"{here}", Here}, std::pair{"{bin}", Bin}}) {
    // The search resumes behind the inserted value, so a path is not expanded within itself.
    for (std::size_t At = Expanded.find(Name); At != std::string::npos;
         At = Expanded.find(Name, At + Value.size()))
      Expanded.replace(At, std::strlen(Name), Value);
  }
  return Expanded;
}

std::unique_ptr<TCommandComProcess> CommandComTest::Start(const std::string& Parameters,
                                                          unsigned long Flags,
                                                          void* ErrorOutput) const {
  auto Started =
      std::make_unique<TCommandComProcess>("\"" + CommandComPath() + "\" " + Parameters, Here,
                                           EnvironmentWithPath(Bin), Flags, ErrorOutput);
  EXPECT_EQ(Started->StartError(), 0u) << "CreateProcess failed";
  return Started;
}

TRunResult CommandComTest::Run(const std::string& Parameters, const std::string& Input) const {
  const std::unique_ptr<TCommandComProcess> Started = Start(Parameters);
  // The reader threads are already draining the output, so a child that answers while it reads
  // cannot block this write.
  Started->Write(Input);
  TRunResult Result = Started->Finish();
  Result.Files = CurrentFiles();
  return Result;
}

void CommandComTest::RunCases(const std::vector<TCommandCase>& Cases) {
  for (const TCommandCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    RestoreBaseline();
    const TRunResult Result = Run(Expand(Case.Parameters), Case.Input);
    EXPECT_EQ(Result.Status, Case.Status);
    EXPECT_EQ(Result.Out, Case.Out);
    EXPECT_EQ(Result.Err, Case.Err);
    // Starting from the whole baseline makes an unlisted change, a stray new file or a lost one
    // fail the comparison.
    TFiles Expected = Baseline;
    for (const auto& [Name, Content] : Case.Changed)
      Expected[Name] = Content;
    EXPECT_EQ(Result.Files, Expected);
  }
}

TFiles CommandComTest::CurrentFiles() const {
  TFiles Files;
  ListFiles(Here, "", &Files);
  return Files;
}

void CommandComTest::RestoreBaseline() {
  // CurrentFiles returns a finished map, so deleting files does not disturb the loop.
  for (const auto& [Name, Content] : CurrentFiles()) {
    if (!Baseline.count(Name)) {
      const std::string Path = Here + "\\" + Name;
      SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(Path.c_str());
    }
  }
  for (const auto& [Name, Content] : Baseline) {
    const std::string Path = Here + "\\" + Name;
    SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
    WriteFile(Path, Content);
  }
  // Baseline records contents only, so the attribute has to be set again by hand.
  SetFileAttributesA((Here + "\\readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY);
}

void CommandComTest::RunPromise(const std::vector<TPromiseCase>& Cases) {
  for (const TPromiseCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    if (Case.Systems == TPromiseSystems::PosixOnly)
      continue;
    RestoreBaseline();
    TFiles Expected = Baseline;
    for (const TPlacedFile& Placed : Case.Placed) {
      const std::string Path = Here + "\\" + Placed.Name;
      SetFileAttributesA(Path.c_str(), FILE_ATTRIBUTE_NORMAL);
      WriteFile(Path, Placed.Content);
      // Any kind other than ReadOnly is placed as a hidden file.
      SetFileAttributesA(Path.c_str(), Placed.Kind == TPlacedFile::ReadOnly
                                           ? FILE_ATTRIBUTE_READONLY
                                           : FILE_ATTRIBUTE_HIDDEN);
      Expected[Placed.Name] = Placed.Content;
    }
    // The result of this run is dropped and Expected is not updated, so a lasting effect of it
    // must be listed in Changed.
    if (Case.Earlier)
      Run(Case.Earlier);
    const TRunResult Result = Run(Case.Command);
    EXPECT_EQ(Result.Status, Case.Status);
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, Case.Err);
    for (const auto& [Name, Content] : Case.Changed) {
      // A null Content means the file must be gone; an empty string means it must exist and be
      // empty.
      if (Content)
        Expected[Name] = Content;
      else
        Expected.erase(Name);
    }
    EXPECT_EQ(Result.Files, Expected);
  }
  RestoreBaseline();
}
