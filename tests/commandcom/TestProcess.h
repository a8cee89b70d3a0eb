// Test helpers: a child process run with a given environment, folder and
// standard input, its output captured and its run bounded in time, and
// waiting for a condition or for a process to wait for input.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/common/TestFiles.h"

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
  // Reads its error output as it comes until Condition holds for all that
  // came so far; false when the child closed it first or after Limit, a
  // bound only a hang reaches. What was read is part of Finish()'s Err.
  template <typename TCondition>
  bool ReadErrorUntil(TCondition Condition,
                      std::chrono::milliseconds Limit = std::chrono::seconds(20)) {
    const auto Deadline = std::chrono::steady_clock::now() + Limit;
    while (!Condition(ErrorSoFar)) {
      if (!ReadMoreError(Deadline))
        return false;
    }
    return true;
  }
  // Closes its input, collects its output and status; kills it after Limit.
  TProcessResult Finish(std::chrono::milliseconds Limit = std::chrono::seconds(10));

 private:
  bool ReadMoreError(std::chrono::steady_clock::time_point Deadline);

  pid_t Pid = -1;
  int Input = -1, Output = -1, Error = -1;
  bool Reaped = false;
  int RawStatus = 0;
  std::string ErrorSoFar;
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

// Waits until process Pid sleeps reading its descriptor Descriptor, that is
// waits for input there: true then; false as soon as it has ended instead,
// or after Limit, a bound only a hang reaches.
bool WaitUntilSleepsReading(pid_t Pid, int Descriptor,
                            std::chrono::milliseconds Limit = std::chrono::seconds(20));
