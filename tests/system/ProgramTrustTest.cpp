// The one rule for every program found on the search path or through a
// link: it and every folder it is reached through are root's or the user's
// and changeable by no one else (but for sticky folders). Another user is
// played by uid 65534; these tests run as root, who may give files away.
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "system/posix/ExecutableSearch.h"
#include "tests/common/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Builds small trees of folders, programs and links with chosen owners and modes, then has
// FindInFolders look for "tool" in them. A case says which program should be found and which
// sentence should explain the first one passed over; RunPlaceCases makes its folder, fills in the
// paths and compares both. The second test runs the same loop in a forked child with its own
// /usr/local and learns the outcome from the exit status, because failures recorded in the child's
// memory do not reach the parent.
constexpr uid_t OtherUser = 65534;

// A folder of that owner and mode (as chmod takes it, set-ID bits too).
void Folder(const std::string& Path, unsigned Mode, uid_t Owner = 0, gid_t Group = 0) {
  // Missing parents are made too, but owner and mode below go to the last folder only. A case that
  // needs another owner higher up calls this for that folder as well.
  fs::create_directories(Path);
  ASSERT_EQ(chown(Path.c_str(), Owner, Group), 0) << Path;
  // chmod takes no notice of the umask, so the mode is set in full. It comes after chown because a
  // change of owner may clear set-ID bits.
  ASSERT_EQ(chmod(Path.c_str(), Mode), 0) << Path;
}

// Some cases call this before their bin folder exists and rely on WriteScript to make it. A failed
// ASSERT leaves only this helper; the case itself goes on.
void Program(const std::string& Path, unsigned Mode = 0755, uid_t Owner = 0, gid_t Group = 0) {
  WriteScript(Path, "echo " + Path);
  ASSERT_EQ(chown(Path.c_str(), Owner, Group), 0) << Path;
  ASSERT_EQ(chmod(Path.c_str(), Mode), 0) << Path;
}

// The target is stored as given, so a relative one is resolved from the link's own folder and not
// from the working directory.
void Link(const std::string& Path, const std::string& Target) {
  fs::create_directories(fs::path(Path).parent_path());
  fs::create_symlink(Target, Path);
}

// The sentences, as command.com and the launch show them.
std::string FolderNotOwn(const std::string& Folder, const std::string& Program) {
  // Folder is the one at fault, which may lie above the program's folder or behind a link; Program
  // is the path as it was looked up.
  return "通往 " + Program + " 的資料夾 " + Folder +
         " 屬於其他使用者，所以不執行這個程式；請把該資料夾從 PATH 中移除。\nThe folder " + Folder +
         " on the way to " + Program +
         " belongs to another user, so that program is not run; remove the folder from PATH.";
}

// Mode is the text of four octal digits, with the set-ID and sticky digit first, such as 2775.
std::string FolderOpen(const std::string& Folder, const std::string& Program,
                       const std::string& Mode) {
  return "通往 " + Program + " 的資料夾 " + Folder + " 其他人也能寫入 (權限 " + Mode +
         ")，所以不執行這個程式；請移除他們的寫入權限 (chmod go-w)，或把該資料夾從 PATH "
         "中移除。\nThe folder " +
         Folder + " on the way to " + Program + " can be written by others (mode " + Mode +
         "), so that program is not run; remove their write access (chmod go-w) or the folder "
         "from PATH.";
}

std::string ProgramNotOwn(const std::string& Program) {
  return "程式 " + Program + " 屬於其他使用者，所以不執行它；請把它的資料夾從 PATH 中移除。\n" +
         "The program " + Program +
         " belongs to another user, so it is not run; remove its folder from PATH.";
}

std::string ProgramOpen(const std::string& Program, const std::string& Mode) {
  return "程式 " + Program + " 其他人也能寫入 (權限 " + Mode +
         ")，所以不執行它；請移除他們的寫入權限 (chmod go-w)。\nThe program " + Program +
         " can be written by others (mode " + Mode +
         "), so it is not run; remove their write access (chmod go-w).";
}

// A case can expect a program and a sentence together: the search goes on after a program it
// passes over, and the sentence about that one remains.
struct TPlaceCase {
  const char* Name;
  // Makes the places under the case's own folder ("@" in the texts below).
  std::function<void(const std::string& At)> Make;
  std::vector<std::string> Folders;
  std::string Found;       // empty: nothing
  std::string PassedOver;  // the sentence for the first program passed over
};

// "@" stands for At.
std::string Expand(std::string Text, const std::string& At) {
  // Goes on after the text just put in, so an "@" inside At is not expanded again and the loop
  // ends. With At "/t/1", "@/bin" becomes "/t/1/bin" and the search resumes at position 4.
  for (std::size_t Pos = Text.find('@'); Pos != std::string::npos;
       Pos = Text.find('@', Pos + At.size()))
    Text.replace(Pos, 1, At);
  return Text;
}

// Each case in a folder of its own under Base, looked up as "tool".
void RunPlaceCases(const std::string& Base, const std::vector<TPlaceCase>& Cases) {
  // Numbers start at 1 on each call, so two calls with the same Base would share folders.
  int Number = 0;
  for (const TPlaceCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::string At = Base + "/" + std::to_string(++Number);
    // Root's and closed to others, so that a refusal comes from what Make puts inside and not from
    // the case's own folder.
    Folder(At, 0755);
    Case.Make(At);
    std::vector<std::string> Folders;
    for (const std::string& Each : Case.Folders)
      Folders.push_back(Expand(Each, At));
    // Fresh for each case, since an empty text is how a case says that nothing was passed over.
    std::string PassedOver;
    const std::optional<std::string> Found = FindInFolders("tool", Folders, false, &PassedOver);
    // No result becomes the empty text, which Expand leaves as it is, so found and not found are
    // compared alike.
    EXPECT_EQ(Found.value_or(""), Expand(Case.Found, At));
    EXPECT_EQ(PassedOver, Expand(Case.PassedOver, At));
  }
}

TEST(ProgramTrust, PassesOverProgramsOthersMayChange) {
  const TScratchFolder Scratch;
  const std::vector<TPlaceCase> Cases = {
      {"a folder of root's, mode 0755",
       [](const std::string& At) { Program(At + "/bin/tool"); },
       {"@/bin"},
       "@/bin/tool",
       ""},
      {"another user's folder",
       [](const std::string& At) {
         // The program in it is root's with mode 0755, so the folder's owner alone is the reason:
         // he could put another file in its place.
         Folder(At + "/other", 0755, OtherUser, OtherUser);
         Program(At + "/other/tool");
       },
       {"@/other"},
       "",
       FolderNotOwn("@/other", "@/other/tool")},
      {"another user's folder on the way",
       [](const std::string& At) {
         // Only the upper folder is the other user's; bin and the program are root's. The sentence
         // has to name the upper one.
         Folder(At + "/other", 0755, OtherUser, OtherUser);
         Folder(At + "/other/bin", 0755);
         Program(At + "/other/bin/tool");
       },
       {"@/other/bin"},
       "",
       FolderNotOwn("@/other", "@/other/bin/tool")},
      {"a group-writable folder",
       [](const std::string& At) {
         Folder(At + "/bin", 0775);
         Program(At + "/bin/tool");
       },
       {"@/bin"},
       "",
       FolderOpen("@/bin", "@/bin/tool", "0775")},
      {"an other-writable folder",
       [](const std::string& At) {
         Folder(At + "/bin", 0757);
         Program(At + "/bin/tool");
       },
       {"@/bin"},
       "",
       FolderOpen("@/bin", "@/bin/tool", "0757")},
      {"a sticky other-writable folder: root's program in it",
       [](const std::string& At) {
         // In a sticky folder a file can be renamed or removed only by its owner, the folder's
         // owner or root, so others cannot replace root's program although they may write there.
         Folder(At + "/shared", 01777);
         Program(At + "/shared/tool");
       },
       {"@/shared"},
       "@/shared/tool",
       ""},
      {"a sticky other-writable folder: another user's program in it",
       [](const std::string& At) {
         Folder(At + "/shared", 01777);
         // The sticky bit does not keep a file's owner from changing it, so here the program is
         // refused and not the folder.
         Program(At + "/shared/tool", 0755, OtherUser, OtherUser);
       },
       {"@/shared"},
       "",
       ProgramNotOwn("@/shared/tool")},
      {"a group-writable program",
       [](const std::string& At) { Program(At + "/bin/tool", 0775); },
       {"@/bin"},
       "",
       ProgramOpen("@/bin/tool", "0775")},
      {"a link into another user's 0777 folder",
       [](const std::string& At) {
         // Owner and mode are both wrong here; the sentence expected is the one about the owner.
         Folder(At + "/other", 0777, OtherUser, OtherUser);
         Program(At + "/other/tool");
         Link(At + "/bin/tool", At + "/other/tool");
       },
       {"@/bin"},
       "",
       FolderNotOwn("@/other", "@/bin/tool")},
      {"a relative link into a group-writable folder",
       [](const std::string& At) {
         Folder(At + "/open", 0775);
         Program(At + "/open/tool");
         // Counted from bin, this leads to open/tool. The sentence names open as the folder but
         // bin/tool, the path looked up, as the program.
         Link(At + "/bin/tool", "../open/tool");
       },
       {"@/bin"},
       "",
       FolderOpen("@/open", "@/bin/tool", "0775")},
      {"a link in another user's folder to root's program",
       [](const std::string& At) {
         Program(At + "/bin/tool");
         Folder(At + "/other", 0755, OtherUser, OtherUser);
         // The target would pass by itself, but the owner of the folder that holds the link could
         // point it elsewhere.
         Link(At + "/other/tool", At + "/bin/tool");
       },
       {"@/other"},
       "",
       FolderNotOwn("@/other", "@/other/tool")},
      {"a search folder that is a link into an other-writable folder",
       [](const std::string& At) {
         Folder(At + "/open", 0777);
         Program(At + "/open/bin/tool");
         // Here the search folder is the link, not the program. The folder refused is open, which
         // lies above the real bin and is seen only once the link is followed.
         Link(At + "/bin", At + "/open/bin");
       },
       {"@/bin"},
       "",
       FolderOpen("@/open", "@/bin/tool", "0777")},
      {"a trustworthy folder after an untrustworthy one",
       [](const std::string& At) {
         Folder(At + "/other", 0777, OtherUser, OtherUser);
         Program(At + "/other/tool", 0755, OtherUser, OtherUser);
         Program(At + "/bin/tool");
       },
       {"@/other", "@/bin"},
       "@/bin/tool",
       FolderNotOwn("@/other", "@/other/tool")},
      {"untrustworthy folders only: the first one is named",
       [](const std::string& At) {
         // The order of the search list decides: open stands first, so its sentence stays although
         // other is passed over as well.
         Folder(At + "/open", 0775);
         Program(At + "/open/tool");
         Folder(At + "/other", 0755, OtherUser, OtherUser);
         Program(At + "/other/tool");
       },
       {"@/open", "@/other"},
       "",
       FolderOpen("@/open", "@/open/tool", "0775")},
  };
  RunPlaceCases(Scratch.Path(), Cases);
}

// Older Debian installs make /usr/local and its folders root's, of group
// staff, mode 2775: that shape is trusted there and nowhere else. The test
// runs in a child with a mount namespace of its own, where /usr/local is a
// fresh memory file system; the machine's own stays as it is.
TEST(ProgramTrust, TrustsDebiansStaffFoldersOnlyBelowUsrLocal) {
  const struct group* Staff = getgrnam("staff");
  if (!Staff)
    GTEST_SKIP() << "this system has no group staff";
  // Copied out because getgrnam's result lies in storage that a later call may overwrite; the
  // cases below capture the number by value.
  const gid_t StaffGroup = Staff->gr_gid;
  const TScratchFolder Scratch;
  const std::vector<TPlaceCase> Cases = {
      {"root's 2775 folder of group staff",
       [=](const std::string& At) {
         Folder(At + "/bin", 02775, 0, StaffGroup);
         Program(At + "/bin/tool", 0755, 0, StaffGroup);
       },
       {"@/bin"},
       "@/bin/tool",
       ""},
      {"without the set-group-ID bit",
       [=](const std::string& At) {
         // From here on each case departs from the accepted shape: no set-group-ID bit, write
         // access for others, another group, another owner, and last a program its group may write
         // to.
         Folder(At + "/bin", 0775, 0, StaffGroup);
         Program(At + "/bin/tool");
       },
       {"@/bin"},
       "",
       FolderOpen("@/bin", "@/bin/tool", "0775")},
      {"writable by others too",
       [=](const std::string& At) {
         Folder(At + "/bin", 02777, 0, StaffGroup);
         Program(At + "/bin/tool");
       },
       {"@/bin"},
       "",
       FolderOpen("@/bin", "@/bin/tool", "2777")},
      {"of another group",
       [=](const std::string& At) {
         // The number of the other user serves as a group here; all that matters is that it is not
         // staff's.
         Folder(At + "/bin", 02775, 0, OtherUser);
         Program(At + "/bin/tool");
       },
       {"@/bin"},
       "",
       FolderOpen("@/bin", "@/bin/tool", "2775")},
      {"a member's own folder",
       [=](const std::string& At) {
         Folder(At + "/bin", 02775, OtherUser, StaffGroup);
         Program(At + "/bin/tool");
       },
       {"@/bin"},
       "",
       FolderNotOwn("@/bin", "@/bin/tool")},
      {"a group-writable program in it",
       [=](const std::string& At) {
         Folder(At + "/bin", 02775, 0, StaffGroup);
         Program(At + "/bin/tool", 0775, 0, StaffGroup);
       },
       {"@/bin"},
       "",
       ProgramOpen("@/bin/tool", "0775")},
  };
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  // unshare concerns the child alone. Mounts copied into a new namespace may still pass changes
  // back, so they are all made private before anything is mounted. Status 77 tells the parent that
  // this could not be set up, as opposed to 1 for failed cases.
  if (Child == 0) {
    // The child's own gtest failures are its exit status.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      _exit(77);
    // Gives /usr/local itself the staff shape too, so the case that finds its program needs both
    // this folder and its bin accepted.
    const std::string Options = "mode=2775,uid=0,gid=" + std::to_string(StaffGroup);
    if (mount("tmpfs", "/usr/local", "tmpfs", 0, Options.c_str()) != 0)
      _exit(77);
    RunPlaceCases("/usr/local", Cases);
    // _exit runs no destructors and no exit handlers, so the child leaves Scratch and the rest of
    // the test run to the parent.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int Status = 0;
  ASSERT_EQ(waitpid(Child, &Status, 0), Child);
  // WEXITSTATUS means something only for a child that exited; one ended by a signal fails here.
  ASSERT_TRUE(WIFEXITED(Status));
  // Skipping returns from the test, so the case outside /usr/local is not run then either.
  if (WEXITSTATUS(Status) == 77)
    GTEST_SKIP() << "no mount namespace of our own";
  EXPECT_EQ(WEXITSTATUS(Status), 0) << "under /usr/local (the child's failures above)";

  // The same shape anywhere else is a group-writable folder like any other.
  const std::vector<TPlaceCase> Elsewhere = {
      {"root's 2775 folder of group staff outside /usr/local",
       [=](const std::string& At) {
         // Owner, group and modes are those of the first case above; only the place differs, and
         // with it the answer.
         Folder(At + "/bin", 02775, 0, StaffGroup);
         Program(At + "/bin/tool", 0755, 0, StaffGroup);
       },
       {"@/bin"},
       "",
       FolderOpen("@/bin", "@/bin/tool", "2775")},
  };
  RunPlaceCases(Scratch.Path(), Elsewhere);
}

}  // namespace
