// Why command.com did not take the parameters handed over to it, in both
// languages (system/Bilingual.h).
#pragma once

#include <string>

// Why the parameters handed over in the file Path were not taken. Mode is
// the permission bits found, for the faults about modes; Links the count.
enum class THandOverFault {
  NotALaunchName,  // not FOLDER/FILE as the launch names them
  FolderNotOwn,    // the folder belongs to another user
  FolderOpen,      // the folder's mode is not 0700
  NotAFile,        // not a regular file
  FileNotOwn,      // the file belongs to another user
  FileOpen,        // the file's mode is not 0600
  Linked,          // the file has more than one name
  NotAHandOver,    // the content is not of the launch's form
};
std::string HandOverRefusedMessage(const std::string& Path, THandOverFault Fault, unsigned Mode = 0,
                                   unsigned long Links = 0);
std::string CannotReadParametersMessage(const std::string& Path, const std::string& Reason);
