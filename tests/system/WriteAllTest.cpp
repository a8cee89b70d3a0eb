// A whole text reaches the other end of a descriptor however little each
// write takes, and a reader that is gone is told, not waited for.
#include "system/posix/WriteAll.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <future>
#include <string>
#include <thread>

#include "system/posix/Descriptor.h"

namespace {

void Interrupted(int) {}

// Every read lets a signal interrupt the writer, which a blocking write to a
// pipe meets with a short count or EINTR: the text must still come whole.
TEST(WriteAll, WritesATextLargerThanThePipeHoldsWholeThroughSignals) {
  int Ends[2];
  ASSERT_EQ(pipe2(Ends, O_CLOEXEC), 0);
  TDescriptor Reader(Ends[0]), Writer(Ends[1]);
  fcntl(Writer.Get(), F_SETPIPE_SZ, 4096);
  std::string Text;
  for (int i = 0; Text.size() < (1 << 20); ++i)
    Text += std::to_string(i) + '\n';
  struct sigaction Interrupt {
  }, Before{};
  Interrupt.sa_handler = Interrupted;  // no SA_RESTART: the write is cut short
  sigaction(SIGUSR1, &Interrupt, &Before);
  bool Wrote = false;
  std::promise<void> MayEnd;
  std::thread Writing([&, Ending = MayEnd.get_future()] {
    Wrote = WriteAll(Writer.Get(), Text);
    Writer.Close();
    Ending.wait();  // alive until the last signal is sent
  });
  std::string Read;
  char Buffer[1000];
  ssize_t Got;
  while ((Got = read(Reader.Get(), Buffer, sizeof Buffer)) > 0 || (Got < 0 && errno == EINTR)) {
    if (Got > 0)
      Read.append(Buffer, static_cast<std::size_t>(Got));
    pthread_kill(Writing.native_handle(), SIGUSR1);
  }
  MayEnd.set_value();
  Writing.join();
  sigaction(SIGUSR1, &Before, nullptr);
  EXPECT_TRUE(Wrote);
  EXPECT_EQ(Read, Text);
}

TEST(WriteAll, FailsWithTheReasonWhenTheReaderIsGone) {
  int Ends[2];
  ASSERT_EQ(pipe2(Ends, O_CLOEXEC), 0);
  close(Ends[0]);
  const TDescriptor Writer(Ends[1]);
  struct sigaction Ignore {
  }, Before{};
  Ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &Ignore, &Before);
  errno = 0;
  const bool Wrote = WriteAll(Writer.Get(), "nobody reads this");
  const int Reason = errno;
  sigaction(SIGPIPE, &Before, nullptr);
  EXPECT_FALSE(Wrote);
  EXPECT_EQ(Reason, EPIPE);
}

TEST(WriteAll, WritesNothingForAnEmptyText) {
  // A closed descriptor would fail any write: the empty text asks for none.
  EXPECT_TRUE(WriteAll(-1, ""));
}

}  // namespace
