/*
 * Picks between the file manager's service and xdg-open, and turns either one's failure into a
 * notice text. FolderShowingOf makes the choice beforehand; ShowFolder then follows it, and falls
 * back to xdg-open if the service fails.
 */
#include "notice/posix/FolderShow.h"

#include <utility>

#include "notice/FolderNoticeMessages.h"
#include "notice/posix/FileManagerService.h"
#include "notice/posix/FolderOpener.h"

namespace {

using TDone = std::function<void(const std::optional<TNoticeText>& Failure)>;

void Open(const std::string& Opener, const std::string& Folder, const std::string& Saved,
          TDone Done) {
  // Runs after Open has returned, so the strings are captured by value; references would dangle by
  // then.
  OpenFolderWith(Opener, Folder, [Folder, Saved, Done = std::move(Done)](const TOpenerEnd& End) {
    if (!End.Failure.empty())
      Done(FolderNotShownNotice(Folder, Saved, End.Failure));
    else if (End.Status != 0)
      Done(OpenerFailedNotice(Folder, Saved, "xdg-open", End.Status));
    else
      Done(std::nullopt);
  });
}

}  // namespace

TFolderShowing FolderShowingOf(GDBusConnection* Bus) {
  // A null Bus only rules out the service. The opener is looked up even when there is a service,
  // as ShowFolder may fall back on it.
  return {Bus && HasFileManagerService(Bus), FolderOpener()};
}

void ShowFolder(GDBusConnection* Bus, const TFolderShowing& Showing, const std::string& Folder,
                const std::string& Saved, TDone Done) {
  if (!Showing.FileManager) {
    // Opener is dereferenced unchecked: callers must have seen Showing.Possible() return true.
    Open(*Showing.Opener, Folder, Saved, std::move(Done));
    return;
  }
  ShowInFileManager(Bus, Folder, Saved,
                    [Opener = Showing.Opener, Folder, Saved, Done](const std::string& Failure) {
                      if (Failure.empty())
                        Done(std::nullopt);
                      else if (Opener)
                        Open(*Opener, Folder, Saved, Done);
                      else
                        Done(FolderNotShownNotice(Folder, Saved, Failure));
                    });
}
