/*
 * Decides whether xdg-open is worth offering and runs it without blocking. OpenFolderWith starts
 * the child and returns; the main loop calls Ended when the child exits, and that passes the
 * status on to Done.
 */
#include "notice/posix/FolderOpener.h"

#include <gio/gio.h>
#include <sys/wait.h>

#include <memory>
#include <utility>

#include "system/posix/ExecutableSearch.h"

namespace {

using TDone = std::function<void(const TOpenerEnd& End)>;

bool DesktopHasFolderProgram() {
  // GIO leaves out a desktop file whose program is not installed.
  GAppInfo* Program = g_app_info_get_default_for_type("inode/directory", FALSE);
  if (!Program)
    return false;
  g_object_unref(Program);
  return true;
}

void Ended(GPid Child, gint WaitStatus, gpointer Data) {
  // Owns the copy of Done made by OpenFolderWith; the watch fires once, so it is freed once.
  const std::unique_ptr<TDone> Done(static_cast<TDone*>(Data));
  g_spawn_close_pid(Child);
  // As a shell gives it: a program the system ended has 128 + the signal.
  const int Status = WIFEXITED(WaitStatus)     ? WEXITSTATUS(WaitStatus)
                     : WIFSIGNALED(WaitStatus) ? 128 + WTERMSIG(WaitStatus)
                                               : 1;
  (*Done)({Status, ""});
}

}  // namespace

std::optional<std::string> FolderOpener() {
  if (!DesktopHasFolderProgram())
    return std::nullopt;
  return FindInFolders("xdg-open", PathFolders(), false);
}

void OpenFolderWith(const std::string& Opener, const std::string& Folder,
                    std::function<void(const TOpenerEnd& End)> Done) {
  const char* Arguments[] = {Opener.c_str(), Folder.c_str(), nullptr};
  GPid Child = 0;
  GError* Error = nullptr;
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib would collect the child itself, and the watch below
  // could not learn its status. PATH is not searched, so Opener must be a path.
  if (!g_spawn_async(nullptr, const_cast<char**>(Arguments), nullptr, G_SPAWN_DO_NOT_REAP_CHILD,
                     nullptr, nullptr, &Child, &Error)) {
    const std::string Failure = Error->message;
    g_error_free(Error);
    Done({-1, Failure});
    return;
  }
  // Needs a running main loop; the child's end is noticed there even if it came before this call.
  g_child_watch_add(Child, Ended, new TDone(std::move(Done)));
}
