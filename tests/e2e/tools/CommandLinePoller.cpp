// Watches every process's command line (/proc/PID/cmdline) for a secret, as
// another user of the machine could, re-reading all of them in a tight loop
// so that arguments that live only for a moment are caught too.
//
// Usage: command_line_poller STOP-FILE < SECRET
// The secret comes on standard input (one line), never on this program's
// own command line. Prints "watching" once the first pass over /proc is
// done; stops once STOP-FILE exists or on TERM or INT, then prints
// "passes N", "sightings N" (processes caught showing the secret) and, for
// each program name among them, "NAME COUNT".
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

volatile sig_atomic_t StopRequested = 0;

void RequestStop(int) { StopRequested = 1; }

int Fail(const char* Message) {
  std::fprintf(stderr, "command_line_poller: %s\n", Message);
  return 2;
}

bool IsProcessFolder(const char* Name) {
  if (*Name == '\0')
    return false;
  for (const char* Each = Name; *Each; ++Each) {
    if (*Each < '0' || *Each > '9')
      return false;
  }
  return true;
}

// The whole content of a /proc file into Content; false once the process
// is gone or the file unreadable.
bool ReadProcFile(const char* Path, std::vector<char>& Content) {
  const int Fd = open(Path, O_RDONLY | O_CLOEXEC);
  if (Fd < 0)
    return false;
  Content.clear();
  char Chunk[4096];
  ssize_t Got;
  while ((Got = read(Fd, Chunk, sizeof Chunk)) > 0)
    Content.insert(Content.end(), Chunk, Chunk + Got);
  close(Fd);
  return Got == 0;
}

std::string ProgramName(const char* Pid) {
  const std::string Path = std::string("/proc/") + Pid + "/comm";
  std::vector<char> Comm;
  if (!ReadProcFile(Path.c_str(), Comm))
    return "?";
  std::string Name(Comm.begin(), Comm.end());
  while (!Name.empty() && Name.back() == '\n')
    Name.pop_back();
  return Name;
}

}  // namespace

int main(int Argc, char** Argv) {
  if (Argc != 2)
    return Fail("give the file whose appearance stops the watch.");
  const std::string StopFile = Argv[1];
  std::string Secret;
  if (!std::getline(std::cin, Secret) || Secret.empty())
    return Fail("give the secret as one line on standard input.");

  struct sigaction Stop {};
  Stop.sa_handler = RequestStop;
  sigemptyset(&Stop.sa_mask);
  sigaction(SIGTERM, &Stop, nullptr);
  sigaction(SIGINT, &Stop, nullptr);

  const std::string Own = std::to_string(getpid());
  // Process id and the name of the program caught showing the secret.
  std::map<std::string, std::string> Caught;
  std::vector<char> CommandLine;
  long Passes = 0;
  while (!StopRequested && access(StopFile.c_str(), F_OK) != 0) {
    DIR* Proc = opendir("/proc");
    if (Proc == nullptr)
      return Fail("cannot read /proc.");
    while (const dirent* Entry = readdir(Proc)) {
      if (!IsProcessFolder(Entry->d_name) || Own == Entry->d_name)
        continue;
      // Built in place: the loop runs as fast as it can, so it allocates nothing.
      char Path[sizeof "/proc//cmdline" + sizeof Entry->d_name];
      std::snprintf(Path, sizeof Path, "/proc/%s/cmdline", Entry->d_name);
      if (!ReadProcFile(Path, CommandLine))
        continue;
      const std::string_view Text(CommandLine.data(), CommandLine.size());
      if (Text.find(Secret) != std::string_view::npos && !Caught.count(Entry->d_name))
        Caught.emplace(Entry->d_name, ProgramName(Entry->d_name));
    }
    closedir(Proc);
    if (Passes++ == 0)
      std::cout << "watching" << std::endl;
  }

  std::map<std::string, int> ByName;
  for (const auto& [Pid, Name] : Caught)
    ++ByName[Name];
  std::cout << "passes " << Passes << "\nsightings " << Caught.size() << "\n";
  for (const auto& [Name, Count] : ByName)
    std::cout << Name << " " << Count << "\n";
  return 0;
}
