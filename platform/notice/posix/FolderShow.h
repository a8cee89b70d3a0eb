// How the notice's action shows the saved file in its folder: by the file
// manager's service, which selects the file, else by xdg-open on the
// folder. Chosen before the notice is shown, so that a desktop with
// neither is offered no action that could only fail.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <optional>
#include <string>

#include "notice/NoticeMessages.h"

struct TFolderShowing {
  bool FileManager = false;
  std::optional<std::string> Opener;  // xdg-open's path
  bool Possible() const { return FileManager || Opener; }
};

TFolderShowing FolderShowingOf(GDBusConnection* Bus);

// Shows Saved in Folder (only Folder when Saved is empty); the file manager
// that fails is followed by xdg-open where there is one. Done is called
// once, from the main loop, with nothing when shown, else with the notice
// that says why not.
void ShowFolder(GDBusConnection* Bus, const TFolderShowing& Showing, const std::string& Folder,
                const std::string& Saved,
                std::function<void(const std::optional<TNoticeText>& Failure)> Done);
