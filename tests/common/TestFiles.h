// Test helpers for files: scratch folders, small scripts, and reading a
// file or a whole folder back.
#pragma once

#include <map>
#include <string>

// A fresh folder under $TMPDIR (or /tmp), removed with all it holds.
class TScratchFolder {
 public:
  TScratchFolder();
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  const std::string& Path() const { return Folder; }

 private:
  std::string Folder;
};

// Writes Text to Path, creating its folders; Mode as for chmod.
void WriteFile(const std::string& Path, const std::string& Text, unsigned Mode = 0644);
void WriteScript(const std::string& Path, const std::string& Body);  // "#!/bin/sh" first
// The whole file, byte for byte; empty when it cannot be read.
std::string ReadFile(const std::string& Path);
// Regular files under Folder, by path relative to it, with their contents.
std::map<std::string, std::string> FilesUnder(const std::string& Folder);
unsigned ModeOf(const std::string& Path);  // permission bits
