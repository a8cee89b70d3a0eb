#include "commandcom/posix/ClientHandover.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "commandcom/CommandMessages.h"
#include "commandcom/posix/ClientPassword.h"
#include "commandcom/posix/StopSignals.h"
#include "drive/posix/DrivePath.h"
#include "drive/posix/DrivePrepare.h"
#include "drive/posix/DriveRoot.h"
#include "system/Error.h"
#include "system/SecretText.h"
#include "system/posix/ArgumentVector.h"
#include "system/posix/Descriptor.h"
#include "system/posix/WriteAll.h"

namespace {

// A pipe holding Text, its write end closed: the reader gets Text, then
// the end. The pipe is made large enough first, so writing never waits for
// a reader that has not started yet.
int PipeHolding(std::string_view Text, std::string* Error) {
  int Ends[2];
  if (pipe2(Ends, O_CLOEXEC) != 0) {
    Fail(Error, CannotHandOverPasswordMessage(std::strerror(errno)));
    return -1;
  }
  TDescriptor Reader(Ends[0]);
  const TDescriptor Writer(Ends[1]);
  if (Text.size() > 4096)
    fcntl(Writer.Get(), F_SETPIPE_SZ, static_cast<int>(Text.size()));  // the write below tells
  if (!WriteAll(Writer.Get(), Text)) {
    Fail(Error, CannotHandOverPasswordMessage(std::strerror(errno)));
    return -1;
  }
  return Reader.Release();
}

[[nodiscard]] std::optional<std::string> Variable(const char* Name) {
  const char* Value = std::getenv(Name);
  return Value ? std::optional<std::string>(Value) : std::nullopt;
}

// The lines that include every option file the client would read, in its
// order.
[[nodiscard]] std::optional<std::string> OptionFileIncluding(const TOptionFileWords& Chosen,
                                                             const std::string& Client,
                                                             std::string* Error) {
  std::string Text;
  std::error_code Unknown;
  const TOptionFilePlaces Places = {Variable("MARIADB_HOME"), Variable("MYSQL_HOME"),
                                    std::filesystem::current_path(Unknown).string()};
  for (const std::string& Name : OptionFilesRead(Chosen, Places)) {
    const std::optional<std::string> Line = OptionFileInclusion(Name);
    if (!Line) {
      Fail(Error, OptionFileNotNamableMessage(Name, Client));
      return std::nullopt;
    }
    Text += *Line;
  }
  return Text;
}

// Whether client Program reads the option files that its words choose
// without a fault, started with those words (up to End) and
// --print-defaults. An included file with a fault is read only up to it and
// the client goes on without the rest (its TLS settings, say), where it
// stops when it reads the file itself; so it reads them once as it would,
// printing what it read to nowhere, and its own messages become *Error when
// it fails.
bool ReadsItsOptionFiles(const std::string& Program, const std::vector<std::string>& Words,
                         std::size_t End, std::string* Error) {
  std::vector<std::string> Check = {Program};
  Check.insert(Check.end(), Words.begin() + 1, Words.begin() + static_cast<std::ptrdiff_t>(End));
  Check.emplace_back("--print-defaults");
  const TArgumentVector Argv(std::move(Check));
  int Messages[2];
  if (pipe2(Messages, O_CLOEXEC) != 0) {
    Fail(Error, CannotStartMessage(std::strerror(errno)));
    return false;
  }
  TDescriptor Reader(Messages[0]), Writer(Messages[1]);
  posix_spawn_file_actions_t Files;
  posix_spawn_file_actions_init(&Files);
  posix_spawn_file_actions_addopen(&Files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&Files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&Files, Writer.Get(), STDERR_FILENO);
  // The signals as command.com found them, as for the program itself.
  posix_spawnattr_t Attributes;
  posix_spawnattr_init(&Attributes);
  sigset_t Held;
  sigemptyset(&Held);
  for (const int Signal : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGCHLD})
    sigaddset(&Held, Signal);
  posix_spawnattr_setsigdefault(&Attributes, &Held);
  posix_spawnattr_setsigmask(&Attributes, &OriginalSignalMask());
  posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t Child = -1;
  const int Failed =
      posix_spawn(&Child, Program.c_str(), &Files, &Attributes, Argv.Data(), environ);
  posix_spawnattr_destroy(&Attributes);
  posix_spawn_file_actions_destroy(&Files);
  Writer.Close();
  std::string Said;
  char Buffer[4096];
  ssize_t Got;
  while (Failed == 0 &&
         ((Got = read(Reader.Get(), Buffer, sizeof Buffer)) > 0 || (Got < 0 && errno == EINTR))) {
    if (Got > 0)
      Said.append(Buffer, static_cast<std::size_t>(Got));
  }
  Reader.Close();
  if (Failed != 0) {
    Fail(Error, CannotRunMessage(Words.front(), std::strerror(Failed)));
    return false;
  }
  int Status = 0;
  while (waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(Status) && WEXITSTATUS(Status) == 0)
    return true;
  while (!Said.empty() && Said.back() == '\n')
    Said.pop_back();
  Fail(Error, Said.empty() ? CannotReadOptionFilesMessage(Words.front()) : Said);
  return false;
}

}  // namespace

bool IsClientProgram(const std::string& Program) {
  const std::optional<TDriveProgram> Client = LaunchedDriveProgram();
  if (!Client)
    return false;
  const std::optional<std::string> Place = MapDrivePath(Client->DosPath, nullptr);
  return Place && std::filesystem::path(Program).parent_path() ==
                      std::filesystem::path(*Place).parent_path();
}

std::optional<TClientStart> PrepareClientStart(const std::string& Program,
                                               const std::vector<std::string>& Words,
                                               std::string* Error) {
  TClientWords Taken = TakeClientPassword(Words);
  TClientStart Start;
  if (Taken.Password) {
    const TWipeAtExit PasswordWipe(*Taken.Password);
    if (!Taken.OptionFiles.NoDefaults &&
        !ReadsItsOptionFiles(Program, Words, Taken.OptionFiles.End, Error))
      return std::nullopt;
    const std::optional<std::string> Inclusions =
        OptionFileIncluding(Taken.OptionFiles, Words.front(), Error);
    if (!Inclusions)
      return std::nullopt;
    const std::optional<TSecretText> Lines = ClientPasswordLines(*Taken.Password);
    if (!Lines) {
      Fail(Error, PasswordTooLongMessage(Words.front()));
      return std::nullopt;
    }
    TSecretText Text(Inclusions->size() + Lines->Size());
    Text.Append(*Inclusions);
    Text.Append(*Lines);
    Start.OptionFile = PipeHolding(Text, Error);
    if (Start.OptionFile < 0)
      return std::nullopt;
    Start.Arguments.push_back("--defaults-file=/dev/fd/" + std::to_string(Start.OptionFile));
  }
  Start.Arguments.insert(Start.Arguments.end(), Taken.Words.begin() + 1, Taken.Words.end());
  return Start;
}
