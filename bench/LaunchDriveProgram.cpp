// Prints the drive program that dbbackup's launches hand to command.com, as
// the line "NAME=VALUE" of the environment variable that carries it, so that
// a benchmark calling command.com directly gives it what the program does.
//
// The value is not composed here: dbbackup's own main window is created (on
// Qt's offscreen platform), whose FormCreate names the drive program, and
// then the real ShellExecuteA starts this program again, hidden and without
// parameters; that second run prints the variable as the launch set it.
// It inherits standard output, so a reader of it sees the line and then the
// end of the output once both runs are over.
//
// Usage: launch_drive_program
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Application.h"
#include "LaunchProtocol.h"
#include "ShellApi.h"
#include "Unit1.h"

namespace {

// Set for the second run only, by the first just before it launches.
constexpr char LaunchedVariable[] = "DBBACKUP_BENCH_LAUNCHED";

int Fail(const std::string& Message) {
  std::fprintf(stderr, "launch_drive_program: %s\n", Message.c_str());
  return 1;
}

}  // namespace

int main(int Argc, char* Argv[]) {
  if (std::getenv(LaunchedVariable)) {
    const char* Value = std::getenv(DriveProgramVariable);
    if (!Value)
      return Fail(std::string("the launch passed no ") + DriveProgramVariable + ".");
    std::printf("%s=%s\n", DriveProgramVariable, Value);
    return 0;
  }

  char Self[PATH_MAX];
  const ssize_t Length = readlink("/proc/self/exe", Self, sizeof Self - 1);
  if (Length <= 0)
    return Fail("cannot read /proc/self/exe.");
  Self[Length] = '\0';

  // Whatever came with this process's environment is not the launch's.
  unsetenv(DriveProgramVariable);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TApplication Application(Argc, Argv);
  std::string Error;
  if (!Application.CreateForm<TForm1>(&Error))
    return Fail(Error);

  setenv(LaunchedVariable, "1", 1);
  std::fflush(stdout);
  const auto Code = reinterpret_cast<std::intptr_t>(
      ShellExecuteA(nullptr, "open", Self, nullptr, nullptr, SW_HIDE));
  if (Code <= 32)
    return Fail("ShellExecuteA could not start " + std::string(Self) + " (result " +
                std::to_string(Code) + ", last error " + std::to_string(GetLastError()) + ").");
  return 0;
}
