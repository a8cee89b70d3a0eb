// Test helpers: scratch folders, small scripts, and a child process run
// with a given environment, folder and standard input, its output captured
// and its run bounded in time.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

// A fresh folder under $TMPDIR (or /tmp), removed with all it holds.
class TScratchFolder {
 public:
  TScratchFolder();
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  const std::string& Path() const { return Folder; }

 private:
  std::string Folder;
};

// Writes Text to Path, creating its folders; Mode as for chmod.
void WriteFile(const std::string& Path, const std::string& Text, unsigned Mode = 0644);
void WriteScript(const std::string& Path, const std::string& Body);  // "#!/bin/sh" first
std::string ReadFile(const std::string& Path);
// Regular files under Folder, by path relative to it, with their contents.
std::map<std::string, std::string> FilesUnder(const std::string& Folder);
unsigned ModeOf(const std::string& Path);  // permission bits

struct TProcessResult {
  int Status = -1;  // exit status, 128 + signal, or -1 when it had to be killed
  std::string Out;
  std::string Err;
};

struct TProcessSpec {
  std::vector<std::string> Arguments;    // the program's path first
  std::vector<std::string> Environment;  // NAME=value, the whole environment
  std::string Folder;                    // where it starts; empty: here
};

// A started child with pipes on its descriptors 0, 1 and 2.
class TChildProcess {
 public:
  explicit TChildProcess(const TProcessSpec& Spec);
  ~TChildProcess();  // kills the child if still running
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  pid_t Id() const { return Pid; }
  void Write(const std::string& Text);
  void CloseInput();
  // True while the child has not ended, after waiting up to For.
  bool StillRunningAfter(std::chrono::milliseconds For);
  // Closes its input, collects its output and status; kills it after Limit.
  TProcessResult Finish(std::chrono::milliseconds Limit = std::chrono::seconds(10));

 private:
  pid_t Pid = -1;
  int Input = -1, Output = -1, Error = -1;
  bool Reaped = false;
  int RawStatus = 0;
};

TProcessResult RunProcess(const TProcessSpec& Spec, const std::string& Input = "");

// This process's environment with the given NAME=value entries put in
// (replacing any of the same name) and the names in Remove taken out.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& Set,
                                         const std::vector<std::string>& Remove = {});

// Polls Condition every 20 ms until it holds or Limit passes.
template <typename TCondition>
bool WaitUntil(TCondition Condition, std::chrono::milliseconds Limit) {
  const auto Deadline = std::chrono::steady_clock::now() + Limit;
  while (!Condition()) {
    if (std::chrono::steady_clock::now() > Deadline)
      return false;
    struct timespec Pause {
      0, 20'000'000
    };
    nanosleep(&Pause, nullptr);
  }
  return true;
}
