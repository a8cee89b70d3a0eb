#include "tests/common/TestFiles.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TScratchFolder::TScratchFolder() {
  const char* Base = std::getenv("TMPDIR");
  std::string Template = std::string(Base && *Base ? Base : "/tmp") + "/dbb-test-XXXXXX";
  if (!mkdtemp(Template.data()))
    throw std::runtime_error("mkdtemp failed");
  Folder = Template;
}

TScratchFolder::~TScratchFolder() {
  std::error_code Ignored;  // a leftover scratch folder must not fail a test
  fs::remove_all(Folder, Ignored);
}

void WriteFile(const std::string& Path, const std::string& Text, unsigned Mode) {
  fs::create_directories(fs::path(Path).parent_path());
  std::ofstream(Path, std::ios::binary | std::ios::trunc) << Text;
  chmod(Path.c_str(), Mode);
}

void WriteScript(const std::string& Path, const std::string& Body) {
  WriteFile(Path, "#!/bin/sh\n" + Body + "\n", 0755);
}

std::string ReadFile(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::ostringstream Text;
  Text << In.rdbuf();
  return Text.str();
}

std::map<std::string, std::string> FilesUnder(const std::string& Folder) {
  std::map<std::string, std::string> Files;
  if (!fs::exists(Folder))
    return Files;
  for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Folder)) {
    if (Entry.is_regular_file() && !Entry.is_symlink())
      Files[fs::relative(Entry.path(), Folder).string()] = ReadFile(Entry.path().string());
  }
  return Files;
}

unsigned ModeOf(const std::string& Path) {
  struct stat Status {};
  return stat(Path.c_str(), &Status) == 0 ? Status.st_mode & 07777 : 0;
}
