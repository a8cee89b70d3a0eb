// A descriptor's owner closes it exactly when the last owner lets it go:
// one closed early would cut a pipe short, one never closed would keep a
// reader waiting for an end that does not come.
#include "system/posix/Descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

bool IsOpen(int Descriptor) { return fcntl(Descriptor, F_GETFD) != -1; }

struct TOwnerCase {
  const char* Name;
  // Given a fresh descriptor, does with it what the case says; what it
  // returns is the owner left standing, if any.
  std::function<TDescriptor(int)> Handle;
  bool OpenAfterwards;
};

TEST(Descriptor, ClosesWhenItsLastOwnerLetsItGo) {
  const std::vector<TOwnerCase> Cases = {
      {"its owner gone",
       [](int D) {
         TDescriptor Owner(D);
         return TDescriptor();
       },
       false},
      {"released",
       [](int D) {
         TDescriptor Owner(D);
         Owner.Release();
         return TDescriptor();
       },
       true},
      {"moved to an owner that stays",
       [](int D) {
         TDescriptor First(D);
         TDescriptor Second(std::move(First));
         return Second;
       },
       true},
      {"closed before its owner goes",
       [](int D) {
         TDescriptor Owner(D);
         Owner.Close();
         return Owner;
       },
       false},
      {"its owner given another",
       [](int D) {
         TDescriptor Owner(D);
         Owner = TDescriptor();
         return Owner;
       },
       false},
  };
  for (const TOwnerCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const int Descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(Descriptor, 0);
    {
      const TDescriptor Left = Case.Handle(Descriptor);
      EXPECT_EQ(IsOpen(Descriptor), Case.OpenAfterwards);
      EXPECT_EQ(Left.Get(), Case.OpenAfterwards && Left ? Descriptor : -1);
      if (Case.OpenAfterwards && !Left)
        close(Descriptor);
    }
    EXPECT_FALSE(IsOpen(Descriptor));
  }
}

}  // namespace
