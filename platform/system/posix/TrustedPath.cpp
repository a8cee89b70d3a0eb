/*
 * Walks a program's path from "/" one step at a time, following links itself, and judges each
 * folder and the final file by owner and mode. TrustedProgramPath keeps two things as it goes:
 * Pending, the steps still to take, and Real, the link-free path walked so far. JudgeFolder and
 * JudgeFile turn the verdicts of FolderTrust and FileTrust into a yes or a message in *Error. The
 * first failure ends the walk, so a folder is accepted before anything is looked up in it.
 */
#include "system/posix/TrustedPath.h"

#include <grp.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "system/Error.h"
#include "system/posix/ExecutableSearch.h"
#include "system/posix/TrustMessages.h"

namespace {

// As many links as the system itself follows in one path.
constexpr int MostLinks = 40;

bool OwnedByUserOrRoot(const struct stat& Status) {
  return Status.st_uid == geteuid() || Status.st_uid == 0;
}

bool WritableByOthers(const struct stat& Status) {
  return (Status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// Path's steps, last first, so that the next one is at the back.
std::vector<std::string> StepsLastFirst(std::string_view Path) {
  // For "/usr//bin/vi" this gives "vi", "bin", "usr"; empty steps vanish, and so does the leading
  // slash, which the caller handles itself.
  std::vector<std::string> Steps;
  std::size_t End = Path.size();
  while (End > 0) {
    const std::size_t Slash = Path.rfind('/', End - 1);
    const std::size_t Start = Slash == std::string_view::npos ? 0 : Slash + 1;
    if (End > Start)
      Steps.emplace_back(Path.substr(Start, End - Start));
    if (Slash == std::string_view::npos)
      break;
    End = Slash;
  }
  return Steps;
}

// A folder /usr/local or below it of Debian's older shape (TrustedPath.h).
bool IsLocalStaffFolder(const std::string& Folder, const struct stat& Status) {
  // The second test ends in a slash so that "/usr/localhost" does not match.
  if (Folder != "/usr/local" && !Folder.starts_with("/usr/local/"))
    return false;
  if (!S_ISDIR(Status.st_mode) || Status.st_uid != 0 || (Status.st_mode & S_ISGID) == 0 ||
      (Status.st_mode & S_IWOTH) != 0)
    return false;
  const struct group* Staff = getgrnam("staff");
  return Staff && Status.st_gid == Staff->gr_gid;
}

[[nodiscard]] bool JudgeFolder(const std::string& Folder, const struct stat& Status,
                               const std::string& Program, std::string* Error) {
  switch (FolderTrust(Status)) {
    case TTrust::Trusted:
      return true;
    case TTrust::OtherOwner:
      return Fail(Error, ProgramFolderNotOwnMessage(Folder, Program));
    case TTrust::OpenToOthers:
      if (IsLocalStaffFolder(Folder, Status))
        return true;
      return Fail(Error, ProgramFolderOpenMessage(Folder, Program, ModeText(Status.st_mode)));
  }
  return false;
}

[[nodiscard]] bool JudgeFile(const struct stat& Status, const std::string& Program,
                             std::string* Error) {
  switch (FileTrust(Status)) {
    case TTrust::Trusted:
      return true;
    case TTrust::OtherOwner:
      return Fail(Error, ProgramNotOwnMessage(Program));
    case TTrust::OpenToOthers:
      return Fail(Error, ProgramOpenMessage(Program, ModeText(Status.st_mode)));
  }
  return false;
}

}  // namespace

TTrust FolderTrust(const struct stat& Status) {
  // Owner first: a folder failing on both counts is reported as someone else's.
  if (!OwnedByUserOrRoot(Status))
    return TTrust::OtherOwner;
  if (WritableByOthers(Status) && (Status.st_mode & S_ISVTX) == 0)
    return TTrust::OpenToOthers;
  return TTrust::Trusted;
}

TTrust FileTrust(const struct stat& Status) {
  if (!OwnedByUserOrRoot(Status))
    return TTrust::OtherOwner;
  if (WritableByOthers(Status))
    return TTrust::OpenToOthers;
  return TTrust::Trusted;
}

std::string ModeText(mode_t Mode) {
  char Text[8];
  // The mask drops the file type: a folder's 040775 comes out as "0775".
  std::snprintf(Text, sizeof Text, "%04o", static_cast<unsigned>(Mode & 07777));
  return Text;
}

std::optional<std::string> TrustedProgramPath(const std::string& Path, std::string* Error) {
  // The walk takes the steps unfolded, since dropping "a/.." by its text alone would lead
  // elsewhere where a is a link.
  std::vector<std::string> Pending = StepsLastFirst(AbsolutePath(Path));
  // Named in the sentences as found, from "/".
  const std::string Program = std::filesystem::path(AbsolutePath(Path)).lexically_normal();
  std::string Real;  // empty for "/"
  struct stat Status {};
  if (lstat("/", &Status) != 0) {
    Fail(Error, CannotCheckFolderMessage("/", std::strerror(errno)));
    return std::nullopt;
  }
  if (!JudgeFolder("/", Status, Program, Error))
    return std::nullopt;
  int Links = 0;
  bool AtFile = false;
  while (!Pending.empty()) {
    const std::string Name = std::move(Pending.back());
    Pending.pop_back();
    // A step left after a file, as in "/bin/sh/x", cannot be taken.
    if (AtFile) {
      Fail(Error, CannotCheckFolderMessage(Real, std::strerror(ENOTDIR)));
      return std::nullopt;
    }
    if (Name == ".")
      continue;
    if (Name == "..") {
      // Real holds no links, so cutting its last step gives the true parent: "/usr/bin" becomes
      // "/usr", "/usr" becomes empty, and above "/" it stays empty.
      Real.erase(Real.empty() ? 0 : Real.rfind('/'));
      continue;
    }
    std::string Next = Real;
    Next += '/';
    Next += Name;
    // lstat, not stat: a link must be seen as itself for its target to be walked and judged too.
    if (lstat(Next.c_str(), &Status) != 0) {
      Fail(Error, CannotCheckFolderMessage(Next, std::strerror(errno)));
      return std::nullopt;
    }
    if (S_ISLNK(Status.st_mode)) {
      // The folder holding the link has been judged: its owner alone could
      // have made it, and it leads on from the folder it is in.
      char Target[PATH_MAX];
      const ssize_t Length = readlink(Next.c_str(), Target, sizeof Target);
      // A target that fills the whole array may have been cut, so it is refused like the 41st
      // link. The count is what ends a circle of links.
      if (++Links > MostLinks || Length <= 0 || static_cast<std::size_t>(Length) >= sizeof Target) {
        Fail(Error, CannotCheckFolderMessage(Next, std::strerror(Length <= 0 ? errno : ELOOP)));
        return std::nullopt;
      }
      const std::string_view Text(Target, static_cast<std::size_t>(Length));
      if (Text.starts_with('/'))
        Real.clear();
      // The target's steps go on top of those still pending. With Real "/usr/bin", a link to
      // "../lib/vi" leads through "/usr" and "/usr/lib" to "/usr/lib/vi".
      for (std::string& Step : StepsLastFirst(Text))
        Pending.push_back(std::move(Step));
      continue;
    }
    if (S_ISDIR(Status.st_mode)) {
      if (!JudgeFolder(Next, Status, Program, Error))
        return std::nullopt;
    } else {
      if (!JudgeFile(Status, Program, Error))
        return std::nullopt;
      AtFile = true;
    }
    Real = std::move(Next);
  }
  return Real.empty() ? "/" : Real;
}
