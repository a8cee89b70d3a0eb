// A scratch world for running the real command.com under Windows: a
// current folder, and a bin folder of copies of the tests' small program
// (TestProgram.cpp) that alone forms PATH, and ansiargs.exe, a client that
// reads its ANSI command line (AnsiTestProgram.cpp).
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/commandcom/RedirectionPromise.h"

// The current folder's files by path relative to it ("sub/x.txt"), with
// their whole content; the programs placed there are left out.
using TFiles = std::map<std::string, std::string>;

struct TRunResult {
  int Status = -1;  // exit status; -1 when it had to be ended
  std::string Out;
  std::string Err;
  TFiles Files;  // the current folder's files after the run
};

// A command and all it leads to. Rows leave out what is empty. In
// Parameters, {here} and {bin} stand for the two folders' full paths.
struct TCommandCase {
  const char* Name;
  const char* Parameters;  // command.com's command line after its name
  int Status;
  const char* Out;
  const char* Err = "";
  TFiles Changed = {};  // files made or changed
  const char* Input = "";
};

// A started command.com with pipes on its standard handles, read as they
// come. Ended and waited for at the latest when destroyed.
class TCommandComProcess {
 public:
  // Flags for CreateProcess: 0 shares the test's console, as a command
  // typed at a prompt does. ErrorOutput (a HANDLE) is its standard error
  // instead of a pipe of the test's.
  TCommandComProcess(const std::string& CommandLine, const std::string& Folder,
                     const std::string& Environment, unsigned long Flags, void* ErrorOutput);
  ~TCommandComProcess();
  TCommandComProcess(const TCommandComProcess&) = delete;
  TCommandComProcess& operator=(const TCommandComProcess&) = delete;

  // 0 once started, else why CreateProcess failed.
  unsigned long StartError() const { return Error; }
  unsigned long Id() const { return ProcessId; }
  void Write(const std::string& Text);
  void CloseInput();
  // Waits until its error output so far ends with Text; false once it has
  // closed it first, or after 20 s, a bound only a hang reaches.
  bool ReadErrorUntil(const std::string& Text);
  // Waits until its error output has been closed by everyone who had it;
  // false after 20 s, a bound only a hang reaches.
  bool ReadErrorToEnd();
  // True while it runs.
  bool Running() const;
  // Its error output so far.
  std::string ErrorSoFar();
  // Ends it at once, as the system ends a process, with no say of its own.
  void Kill();
  // Closes its input and waits for it to end and close its output; ends it
  // after 20 s, a bound only a hang reaches.
  TRunResult Finish();

 private:
  void* Process = nullptr;
  unsigned long ProcessId = 0;
  unsigned long Error = 0;
  void* Input = nullptr;
  std::mutex Lock;
  std::condition_variable Came;
  std::string Out, Err;
  bool ErrClosed = false;
  std::thread OutReader, ErrReader;
};

class CommandComTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Expand(const std::string& Text) const;  // {here} and {bin}
  // Starts command.com with Parameters after its name, in the current
  // folder, with PATH the bin folder.
  std::unique_ptr<TCommandComProcess> Start(const std::string& Parameters, unsigned long Flags = 0,
                                            void* ErrorOutput = nullptr) const;
  TRunResult Run(const std::string& Parameters, const std::string& Input = "") const;
  // Runs each case from the world as SetUp left it, and checks its status,
  // its whole output and every file.
  void RunCases(const std::vector<TCommandCase>& Cases);
  // Runs each row of RedirectionPromise.h that holds on Windows, likewise.
  void RunPromise(const std::vector<TPromiseCase>& Cases);

  TFiles CurrentFiles() const;
  void RestoreBaseline();

  std::string Scratch, Here, Bin;
  TFiles Baseline;  // CurrentFiles() after SetUp
};

// The folder of the test programs, command.com beside them, and its path.
std::string BuildFolder();
std::string CommandComPath();

// Test helpers for files, by UTF-8 paths.
void WriteFile(const std::string& Path, const std::string& Content);
std::string ReadFile(const std::string& Path);
