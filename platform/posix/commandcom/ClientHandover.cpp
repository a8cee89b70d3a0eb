#include "ClientHandover.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "ClientPassword.h"
#include "DrivePath.h"
#include "DrivePrepare.h"
#include "DriveRoot.h"

namespace {

// A pipe holding Text, its write end closed: the reader gets Text, then
// the end. The pipe is made large enough first, so writing never waits for
// a reader that has not started yet.
int PipeHolding(const std::string& Text, std::string* Error) {
  int Ends[2];
  if (pipe2(Ends, O_CLOEXEC) != 0) {
    *Error = std::string("Cannot hand over the password: ") + std::strerror(errno) + ".";
    return -1;
  }
  if (Text.size() > 4096)
    fcntl(Ends[1], F_SETPIPE_SZ, static_cast<int>(Text.size()));  // the write below tells
  std::size_t Done = 0;
  while (Done < Text.size()) {
    const ssize_t Wrote = write(Ends[1], Text.data() + Done, Text.size() - Done);
    if (Wrote < 0 && errno == EINTR)
      continue;
    if (Wrote <= 0) {
      *Error = std::string("Cannot hand over the password: ") + std::strerror(errno) + ".";
      close(Ends[0]);
      close(Ends[1]);
      return -1;
    }
    Done += static_cast<std::size_t>(Wrote);
  }
  close(Ends[1]);
  return Ends[0];
}

std::optional<std::string> Variable(const char* Name) {
  const char* Value = std::getenv(Name);
  return Value ? std::optional<std::string>(Value) : std::nullopt;
}

// The lines that include every option file the client would read, in its
// order.
std::optional<std::string> OptionFileIncluding(const TOptionFileWords& Chosen,
                                               const std::string& Client, std::string* Error) {
  std::string Text;
  for (const std::string& Name :
       OptionFilesRead(Chosen, {Variable("MARIADB_HOME"), Variable("MYSQL_HOME")})) {
    const std::optional<std::string> Line = OptionFileInclusion(Name);
    if (!Line) {
      *Error = "The option file " + Name;
      Error->append(" cannot be named in the one that hands the password over to ")
          .append(Client)
          .append(": its name begins or ends with white space, holds a line break or is too long.");
      return std::nullopt;
    }
    Text += *Line;
  }
  return Text;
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

std::optional<TClientStart> PrepareClientStart(const std::vector<std::string>& Words,
                                               std::string* Error) {
  TClientWords Taken = TakeClientPassword(Words);
  TClientStart Start;
  if (Taken.Password) {
    std::optional<std::string> Text = OptionFileIncluding(Taken.OptionFiles, Words.front(), Error);
    std::optional<std::string> Lines =
        Text ? ClientPasswordLines(*Taken.Password) : std::optional<std::string>();
    std::fill(Taken.Password->begin(), Taken.Password->end(), '\0');
    if (!Text)
      return std::nullopt;
    if (!Lines) {
      *Error = "The password is too long to hand over to " + Words.front() + ".";
      return std::nullopt;
    }
    // Room first: a reallocation would leave a copy of the password in freed memory.
    Text->reserve(Text->size() + Lines->size());
    Text->append(*Lines);
    std::fill(Lines->begin(), Lines->end(), '\0');
    Start.OptionFile = PipeHolding(*Text, Error);
    std::fill(Text->begin(), Text->end(), '\0');
    if (Start.OptionFile < 0)
      return std::nullopt;
    Start.Arguments.push_back("--defaults-file=/dev/fd/" + std::to_string(Start.OptionFile));
  }
  Start.Arguments.insert(Start.Arguments.end(), Taken.Words.begin() + 1, Taken.Words.end());
  return Start;
}
