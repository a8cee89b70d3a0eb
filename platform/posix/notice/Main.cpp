// notice: shows one desktop notice through the freedesktop notification
// service of the session bus, for command.com at a backup's end.
//
//   notice SUMMARY BODY [FOLDER]
//
// With FOLDER the notice's default action opens that folder in the file
// manager (xdg-open); the program then waits, for ten minutes at most, until
// the notice is acted on or closed, since the service tells only the sender
// which. Without a bus or a service nothing is shown and nothing is said:
// command.com starts it detached, with its output going nowhere.
#include <glib.h>
#include <libnotify/notify.h>

#include <optional>
#include <string>

#include "posix/shell/ExecutableSearch.h"
#include "shared/commandcom/CommandMessages.h"

namespace {

// The menu entry's name, by which a service shows the program's icon.
constexpr char DesktopEntry[] = "example.c_seed_5b7d7f88.dbbackup";
constexpr unsigned WaitForAnswerSeconds = 600;

struct TWaiting {
  GMainLoop* Loop;
  std::string Folder;
};

// Whether the service says it has Capability ("body-markup", "actions").
bool ServerCan(const char* Capability) {
  GList* Capabilities = notify_get_server_caps();
  bool Can = false;
  for (GList* Item = Capabilities; Item; Item = Item->next)
    Can = Can || g_strcmp0(static_cast<const char*>(Item->data), Capability) == 0;
  g_list_free_full(Capabilities, g_free);
  return Can;
}

void OpenFolder(NotifyNotification* /*Notice*/, char* /*Action*/, gpointer Data) {
  auto* Waiting = static_cast<TWaiting*>(Data);
  // Only a program in an absolute folder of the search path is started.
  if (const std::optional<std::string> Opener = FindInFolders("xdg-open", PathFolders(), false)) {
    const char* Arguments[] = {Opener->c_str(), Waiting->Folder.c_str(), nullptr};
    // Nothing to tell anyone if it fails: the notice is already gone.
    g_spawn_async(nullptr, const_cast<char**>(Arguments), nullptr, G_SPAWN_DEFAULT, nullptr,
                  nullptr, nullptr, nullptr);
  }
  g_main_loop_quit(Waiting->Loop);
}

void Closed(NotifyNotification* /*Notice*/, gpointer Data) {
  g_main_loop_quit(static_cast<TWaiting*>(Data)->Loop);
}

gboolean GiveUp(gpointer Data) {
  g_main_loop_quit(static_cast<TWaiting*>(Data)->Loop);
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4)
    return 2;
  if (!notify_init("dbbackup"))
    return 1;
  const std::string Body = argv[2];
  char* Escaped =
      ServerCan("body-markup") ? g_markup_escape_text(Body.c_str(), -1) : g_strdup(Body.c_str());
  NotifyNotification* Notice = notify_notification_new(argv[1], Escaped, nullptr);
  g_free(Escaped);
  notify_notification_set_hint_string(Notice, "desktop-entry", DesktopEntry);
  TWaiting Waiting{g_main_loop_new(nullptr, FALSE), argc == 4 ? argv[3] : ""};
  const bool Answerable = !Waiting.Folder.empty() && ServerCan("actions");
  if (Answerable) {
    notify_notification_add_action(Notice, "default", OpenFolderAction().c_str(), OpenFolder,
                                   &Waiting, nullptr);
    g_signal_connect(Notice, "closed", G_CALLBACK(Closed), &Waiting);
  }
  const bool Shown = notify_notification_show(Notice, nullptr);
  if (Shown && Answerable) {
    g_timeout_add_seconds(WaitForAnswerSeconds, GiveUp, &Waiting);
    g_main_loop_run(Waiting.Loop);
  }
  g_object_unref(Notice);
  g_main_loop_unref(Waiting.Loop);
  notify_uninit();
  return Shown ? 0 : 1;
}
