// Prints the drive program that dbbackup's launches hand to command.com, as
// the line "NAME=VALUE" of the environment variable that command.com started
// by hand reads, so that a benchmark calling command.com directly gives it
// what the program does.
//
// The value is not composed here: dbbackup's own main window is created (on
// Qt's offscreen platform), whose FormCreate names the drive program, and
// then the real ShellExecuteA starts this program again, hidden, in place of
// command.com; that second run takes the hand-over file as command.com would
// and prints the drive program the launch wrote into it.
// It inherits standard output, so a reader of it sees the line and then the
// end of the output once both runs are over.
//
// Usage: launch_drive_program
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "app/Unit1.h"
#include "drive/DriveProgram.h"
#include "forms/Application.h"
#include "handover/HandOverText.h"
#include "handover/LaunchProtocol.h"
#include "launch/ShellApi.h"
#include "system/posix/OwnPath.h"

namespace {

// Set for the second run only, by the first just before it launches.
constexpr char LaunchedVariable[] = "DBBACKUP_BENCH_LAUNCHED";

int Fail(const std::string& Message) {
  std::fprintf(stderr, "launch_drive_program: %s\n", Message.c_str());
  return 1;
}

// The second run: the drive program from the hand-over file the launch
// named, which is removed with its folder.
int PrintHandedOver(int Argc, char* Argv[]) {
  if (Argc != 2 || !std::string_view(Argv[1]).starts_with(ParametersFromSwitch))
    return Fail("the launch handed nothing over.");
  const std::filesystem::path File(Argv[1] + ParametersFromSwitch.size());
  std::ifstream In(File, std::ios::binary);
  const std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  std::error_code Ignored;
  std::filesystem::remove_all(File.parent_path(), Ignored);
  const std::optional<THandOver> HandOver = DecodeHandOver(Text);
  if (!HandOver || !HandOver->DriveProgram)
    return Fail("the launch handed over no drive program.");
  std::printf("%s=%s\n", DriveProgramVariable, EncodeDriveProgram(*HandOver->DriveProgram).c_str());
  return 0;
}

}  // namespace

int main(int Argc, char* Argv[]) {
  if (std::getenv(LaunchedVariable))
    return PrintHandedOver(Argc, Argv);

  const std::optional<std::string> Self = OwnExecutablePath();
  if (!Self)
    return Fail("cannot read /proc/self/exe.");

  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TApplication Application(Argc, Argv);
  std::string Error;
  if (!Application.CreateForm<TForm1>(&Error))
    return Fail(Error);

  setenv(LaunchedVariable, "1", 1);
  std::fflush(stdout);
  const auto Code = reinterpret_cast<std::intptr_t>(
      ShellExecuteA(nullptr, "open", Self->c_str(), "/c", nullptr, SW_HIDE));
  if (Code <= 32)
    return Fail("ShellExecuteA could not start " + *Self + " (result " + std::to_string(Code) +
                ", last error " + std::to_string(GetLastError()) + ").");
  return 0;
}
