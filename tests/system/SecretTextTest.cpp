// The secret text's promises: one copy of the text at a time, and every
// buffer it lets go of wiped first, seen as it is given back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "system/SecretText.h"
#include "tests/common/SecretMemoryWatch.h"

namespace {

// A copy would put the text in memory twice, so copying is ruled out at compile time. Moves must
// not throw, so handing a text over cannot fail halfway.
static_assert(!std::is_copy_constructible_v<TSecretText>);
static_assert(!std::is_copy_assignable_v<TSecretText>);
static_assert(std::is_nothrow_move_constructible_v<TSecretText>);
static_assert(std::is_nothrow_move_assignable_v<TSecretText>);

// A password longer than any string keeps in itself.
const std::string Password = "s3cret-and-longer-than-small";

// What one case produced, or should produce. GivenBack holds the watch's lines in the order the
// buffers went, so a wrong order fails as well as a missing wipe.
struct TSeen {
  std::vector<std::string> Texts;  // what the case read, in order
  std::vector<std::string> GivenBack;
};

struct TCase {
  const char* Name;
  // Runs the case; what it reads goes into Texts.
  std::function<void(std::vector<std::string>& Texts)> Run;
  TSeen Want;
};

// The quotes make an empty text show as '' in a failure message.
std::string Read(const TSecretText& Text) { return "'" + std::string(Text.View()) + "'"; }

// The sizes count the terminating null: Password has 28 characters, so its buffer is 29 bytes, and
// a room of 4 makes 5.
TEST(SecretText, WipesEveryBufferItGivesBack) {
  const std::vector<TCase> Cases = {
      {"destroyed",
       [](std::vector<std::string>& Texts) {
         TSecretText Text(Password.size());
         Text.Append(Password);
         Texts.push_back(Read(Text));
       },
       {{"'" + Password + "'"}, {"29 bytes wiped"}}},
      {"grown past its room, then destroyed",
       [](std::vector<std::string>& Texts) {
         TSecretText Text(4);
         Text.Append(Password);
         Texts.push_back(Read(Text));
       },
       {{"'" + Password + "'"}, {"5 bytes wiped", "29 bytes wiped"}}},
      {"moved: the source is empty and only the target gives back",
       [](std::vector<std::string>& Texts) {
         TSecretText Source(Password.size());
         Source.Append(Password);
         // A single 29-byte entry at the end shows that the buffer changed owner: a copy would
         // have given back two.
         const TSecretText Target(std::move(Source));
         Texts.push_back(Read(Source));  // NOLINT(bugprone-use-after-move)
         Texts.push_back(Read(Target));
       },
       {{"''", "'" + Password + "'"}, {"29 bytes wiped"}}},
      {"move-assigned: the target's own text goes first",
       [](std::vector<std::string>& Texts) {
         TSecretText Source(Password.size());
         Source.Append(Password);
         TSecretText Target(2);
         Target.Append("ab");
         // The target's old buffer, "ab" and its null, is the 3-byte entry, and it must come
         // before the 29 bytes given back when Target is destroyed.
         Target = std::move(Source);
         Texts.push_back(Read(Source));  // NOLINT(bugprone-use-after-move)
         Texts.push_back(Read(Target));
       },
       {{"''", "'" + Password + "'"}, {"3 bytes wiped", "29 bytes wiped"}}},
      {"taken from a string, whose characters are wiped",
       [](std::vector<std::string>& Texts) {
         std::string Typed = Password;
         // Taken before the call, so that the very bytes the password was typed into can be read
         // afterwards.
         const char* const Characters = Typed.data();
         const TSecretText Text = TSecretText::Taking(std::move(Typed));
         // Typed is still alive, its buffer its own: nothing was moved out.
         Texts.emplace_back(Characters, Password.size());
         Texts.push_back(Read(Text));
       },
       {{std::string(Password.size(), '\0'), "'" + Password + "'"}, {"29 bytes wiped"}}},
      {"a string wiped at the end of its scope",
       [](std::vector<std::string>& Texts) {
         std::string Typed = Password;
         { const TWipeAtExit Wipe(Typed); }
         // The string keeps its 28 characters, now all null: clearing it to length zero would fail
         // here.
         Texts.push_back(Typed);
       },
       {{std::string(Password.size(), '\0')}, {}}},
      {"never given a buffer",
       [](std::vector<std::string>& Texts) {
         TSecretText Text;
         // Appending nothing must not allocate, yet CStr still has to give a readable empty
         // string.
         Text.Append("");
         Texts.push_back(Read(Text));
         Texts.emplace_back(Text.CStr());
       },
       {{"''", ""}, {}}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // A new watch for each case keeps one case's buffers out of the next one's story.
    TSecretMemoryWatch Watch;
    TSeen Seen;
    Case.Run(Seen.Texts);
    // Read after Run has returned, when the case's own texts have been destroyed and have given
    // back their buffers.
    Seen.GivenBack = Watch.Story();
    EXPECT_EQ(Seen.Texts, Case.Want.Texts);
    EXPECT_EQ(Seen.GivenBack, Case.Want.GivenBack);
  }
}

}  // namespace
