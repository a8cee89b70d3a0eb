/*
 * Looks for a program by trying candidate paths until one is an executable file that
 * TrustedProgramPath accepts. FindInFolders joins the name to each folder in turn and hands it to
 * FindProgramFile, which tries the bare name before the extensions, so a match with an extension
 * in an earlier folder wins over the bare name in a later one. PathFolders supplies the folders
 * from PATH, filtered by IsPlainAbsolute. PassedOver travels through the calls and keeps the first
 * refusal.
 */
#include "system/posix/ExecutableSearch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "system/posix/TrustedPath.h"

bool IsExecutableFile(const std::string& Path) {
  struct stat Status {};
  // stat follows links, so a link to a regular file counts; S_ISREG keeps out folders, whose
  // execute bit only means they may be entered.
  return !Path.empty() && stat(Path.c_str(), &Status) == 0 && S_ISREG(Status.st_mode) &&
         access(Path.c_str(), X_OK) == 0;
}

namespace {

// Candidate when it is an executable file that passes the rule.
bool IsTrustedProgram(const std::string& Candidate, std::string* PassedOver) {
  if (!IsExecutableFile(Candidate))
    return false;
  std::string Why;
  if (TrustedProgramPath(Candidate, &Why))
    return true;
  // Filled only while empty, so a later refusal does not replace the first.
  if (PassedOver && PassedOver->empty())
    *PassedOver = std::move(Why);
  return false;
}

}  // namespace

std::optional<std::string> FindProgramFile(const std::string& Candidate, bool TryExtensions,
                                           std::string* PassedOver) {
  if (IsTrustedProgram(Candidate, PassedOver))
    return Candidate;
  if (TryExtensions) {
    for (const std::string_view Extension : ProgramExtensions) {
      std::string WithExtension = Candidate + std::string(Extension);
      if (IsTrustedProgram(WithExtension, PassedOver))
        return WithExtension;
    }
  }
  return std::nullopt;
}

std::optional<std::string> FindInFolders(std::string_view Name,
                                         const std::vector<std::string>& Folders,
                                         bool TryExtensions, std::string* PassedOver) {
  if (Name.empty())
    return std::nullopt;
  for (const std::string& Folder : Folders) {
    std::string Candidate = Folder;
    if (!Candidate.empty() && Candidate.back() != '/')
      Candidate += '/';
    Candidate += Name;
    if (std::optional<std::string> Found = FindProgramFile(Candidate, TryExtensions, PassedOver))
      return Found;
  }
  return std::nullopt;
}

std::string AbsolutePath(const std::string& Path) {
  std::error_code Error;
  const std::filesystem::path Full = std::filesystem::absolute(Path, Error);
  return Error ? Path : Full.string();
}

bool IsPlainAbsolute(std::string_view Path) {
  if (Path == "/")
    return true;
  if (!Path.starts_with('/'))
    return false;
  for (std::size_t Start = 1;;) {
    const std::size_t End = Path.find('/', Start);
    // For the last step End is npos, and substr cuts the huge count to what is left. "/usr//bin"
    // and "/usr/" both fail here on an empty step.
    const std::string_view Step = Path.substr(Start, End - Start);
    if (Step.empty() || Step == "." || Step == "..")
      return false;
    if (End == std::string_view::npos)
      return true;
    Start = End + 1;
  }
}

std::vector<std::string> PathFolders() {
  const char* Variable = std::getenv("PATH");
  // A PATH set to nothing is not replaced: its one empty entry is dropped and the list comes out
  // empty.
  const std::string_view Path = Variable ? Variable : "/usr/bin:/bin";
  std::vector<std::string> Folders;
  std::size_t Start = 0;
  while (Start <= Path.size()) {
    std::size_t End = Path.find(':', Start);
    if (End == std::string_view::npos)
      End = Path.size();
    std::string_view Entry = Path.substr(Start, End - Start);
    // The size test leaves "/" itself whole.
    while (Entry.size() > 1 && Entry.ends_with('/'))
      Entry.remove_suffix(1);
    // Dotted absolute entries go too, so nothing found here names its
    // folder relative to somewhere.
    if (IsPlainAbsolute(Entry))
      Folders.emplace_back(Entry);
    Start = End + 1;
  }
  return Folders;
}
