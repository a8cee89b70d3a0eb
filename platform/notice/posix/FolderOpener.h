// Opening a folder with xdg-open, where the desktop has a program for
// folders: a default for the type inode/directory among its desktop files,
// looked up as xdg-open itself does (mimeapps.list, then the applications
// that declare the type, in the XDG data and config folders). Without one,
// xdg-open would end with "no method available" or start a web browser.
#pragma once

#include <functional>
#include <optional>
#include <string>

// xdg-open's path, where it is found in a trusted folder of PATH and the
// desktop names a program, one that is installed, for folders.
[[nodiscard]] std::optional<std::string> FolderOpener();

// Runs Opener on Folder and waits, in the main loop, for its end. Done is
// called once with its exit status, or with the reason it did not start.
struct TOpenerEnd {
  int Status;
  std::string Failure;  // not empty when Opener could not be started
};
void OpenFolderWith(const std::string& Opener, const std::string& Folder,
                    std::function<void(const TOpenerEnd& End)> Done);
