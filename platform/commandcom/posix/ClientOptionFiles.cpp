#include "commandcom/posix/ClientOptionFiles.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace {

// Where the client keeps the extra file's place among its folders.
constexpr std::string_view ExtraFilePlace;

// A folder as the client compares folders: "." and ".." worked out, one
// "/" between components and one at the end.
std::string FolderKey(const std::string& Folder) {
  std::string Key = std::filesystem::path(Folder).lexically_normal().generic_string();
  if (Key.empty() || Key.back() != '/')
    Key += '/';
  return Key;
}

// A file that the client's words name, as the client names it.
std::string FromFolder(const std::string& Name, const std::string& Folder) {
  if (Name.starts_with('/') || Name.starts_with('~') || Folder.empty())
    return Name;
  return (std::filesystem::path(Folder) / Name).lexically_normal().generic_string();
}

// What the client trims from the ends of a name after "!include", in the
// Latin-1 character set it reads option files in.
bool IsTrimmed(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\xA0'; }

}  // namespace

TOptionFileWords ReadOptionFileWords(const std::vector<std::string>& Words) {
  TOptionFileWords Chosen;
  std::size_t& i = Chosen.End;
  if (i < Words.size() && Words[i] == "--no-defaults") {
    Chosen.NoDefaults = true;
    ++i;
    return Chosen;
  }
  bool GroupSuffix = false, LoginPath = false, NoLoginPaths = false;
  for (; i < Words.size(); ++i) {
    const std::string_view Word = Words[i];
    if (const std::string_view Option = "--defaults-file=";
        !Chosen.DefaultsFile && Word.starts_with(Option))
      Chosen.DefaultsFile = Word.substr(Option.size());
    else if (const std::string_view Extra = "--defaults-extra-file=";
             !Chosen.ExtraFile && Word.starts_with(Extra))
      Chosen.ExtraFile = Word.substr(Extra.size());
    else if (!GroupSuffix && Word.starts_with("--defaults-group-suffix="))
      GroupSuffix = true;
    else if (!LoginPath && Word.starts_with("--login-path="))
      LoginPath = true;
    else if (!NoLoginPaths && Word == "--no-login-paths")
      NoLoginPaths = true;
    else
      break;
  }
  return Chosen;
}

std::vector<std::string> OptionFilesRead(const TOptionFileWords& Chosen,
                                         const TOptionFilePlaces& Places) {
  if (Chosen.NoDefaults)
    return {};
  if (Chosen.DefaultsFile)
    return {FromFolder(*Chosen.DefaultsFile, Places.Folder)};
  // A folder the client meets again moves to the end of its list.
  std::vector<std::string> Folders = {"/etc/", "/etc/mysql/"};
  auto Add = [&Folders](const std::string& Folder) {
    std::erase(Folders, Folder);
    Folders.push_back(Folder);
  };
  // Set but empty, $MARIADB_HOME still hides $MYSQL_HOME, and adds nothing.
  const std::optional<std::string>& Home =
      Places.MariadbHome ? Places.MariadbHome : Places.MysqlHome;
  if (Home && !Home->empty())
    Add(FolderKey(*Home));
  Add(std::string(ExtraFilePlace));
  Add("~/");
  std::vector<std::string> Files;
  for (const std::string& Folder : Folders) {
    if (Folder == ExtraFilePlace) {
      if (Chosen.ExtraFile)
        Files.push_back(FromFolder(*Chosen.ExtraFile, Places.Folder));
    } else {
      // In a home folder the file is hidden.
      Files.push_back(Folder + (Folder.starts_with('~') ? ".my.cnf" : "my.cnf"));
    }
  }
  return Files;
}

std::optional<std::string> OptionFileInclusion(const std::string& Name) {
  std::string Line = "!include " + Name;
  if (Name.empty() || IsTrimmed(Name.front()) || IsTrimmed(Name.back()) ||
      Name.find_first_of(std::string_view("\n\0", 2)) != std::string::npos ||
      Line.size() > MaxOptionFileLine)
    return std::nullopt;
  return Line + "\n";
}
