// notice: shows one desktop notice through the freedesktop notification
// service of the session bus, for command.com at a backup's end.
//
//   notice SUMMARY BODY [FOLDER [SAVED]]
//
// With FOLDER the notice's default action shows that folder, with the file
// SAVED in it selected where the file manager can (FolderShow.h); the
// action is offered only where the desktop has a way to show a folder. The
// program then waits, for ten minutes at most, until the notice is acted on
// or closed, since the service tells only the sender which, and after an
// action until the folder is shown; one that could not be is said in a
// second notice. Without a bus or a service nothing is shown and nothing
// is said: command.com starts it detached, with its output going nowhere.
#include <glib.h>
#include <libnotify/notify.h>

#include <optional>
#include <string>

#include "notice/NoticeMessages.h"
#include "notice/posix/FolderShow.h"

namespace {

// The menu entry's name, by which a service shows the program's icon.
constexpr char DesktopEntry[] = "example.c_seed_5b7d7f88.dbbackup";
constexpr unsigned WaitForAnswerSeconds = 600;
// A file manager xdg-open starts may keep it waiting until it is closed.
constexpr unsigned WaitForFolderSeconds = 600;

struct TWaiting {
  GMainLoop* Loop;
  std::string Folder;
  std::string Saved;
  GDBusConnection* Bus = nullptr;
  TFolderShowing Showing = {};
  bool Acted = false;
  guint GiveUpSource = 0;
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

NotifyNotification* NewNotice(const TNoticeText& Text) {
  char* Escaped = ServerCan("body-markup") ? g_markup_escape_text(Text.Body.c_str(), -1)
                                           : g_strdup(Text.Body.c_str());
  NotifyNotification* Notice = notify_notification_new(Text.Summary.c_str(), Escaped, nullptr);
  g_free(Escaped);
  notify_notification_set_hint_string(Notice, "desktop-entry", DesktopEntry);
  return Notice;
}

gboolean GiveUp(gpointer Data) {
  g_main_loop_quit(static_cast<TWaiting*>(Data)->Loop);
  return G_SOURCE_REMOVE;
}

void OpenFolder(NotifyNotification* /*Notice*/, char* /*Action*/, gpointer Data) {
  auto* Waiting = static_cast<TWaiting*>(Data);
  Waiting->Acted = true;
  // The showing has its own time, however late the notice was acted on.
  g_source_remove(Waiting->GiveUpSource);
  Waiting->GiveUpSource = g_timeout_add_seconds(WaitForFolderSeconds, GiveUp, Waiting);
  ShowFolder(Waiting->Bus, Waiting->Showing, Waiting->Folder, Waiting->Saved,
             [Waiting](const std::optional<TNoticeText>& Failure) {
               if (Failure) {
                 NotifyNotification* Notice = NewNotice(*Failure);
                 notify_notification_show(Notice, nullptr);
                 g_object_unref(Notice);
               }
               g_main_loop_quit(Waiting->Loop);
             });
}

void Closed(NotifyNotification* /*Notice*/, gpointer Data) {
  auto* Waiting = static_cast<TWaiting*>(Data);
  // A service closes the notice it passed an action on; the showing goes on.
  if (!Waiting->Acted)
    g_main_loop_quit(Waiting->Loop);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5)
    return 2;
  if (!notify_init("dbbackup"))
    return 1;
  NotifyNotification* Notice = NewNotice({argv[1], argv[2]});
  TWaiting Waiting{g_main_loop_new(nullptr, FALSE), argc >= 4 ? argv[3] : "",
                   argc == 5 ? argv[4] : ""};
  bool Answerable = !Waiting.Folder.empty() && ServerCan("actions");
  if (Answerable) {
    Waiting.Bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    Waiting.Showing = FolderShowingOf(Waiting.Bus);
    Answerable = Waiting.Showing.Possible();
  }
  if (Answerable) {
    notify_notification_add_action(Notice, "default", OpenFolderAction().c_str(), OpenFolder,
                                   &Waiting, nullptr);
    g_signal_connect(Notice, "closed", G_CALLBACK(Closed), &Waiting);
  }
  const bool Shown = notify_notification_show(Notice, nullptr);
  if (Shown && Answerable) {
    Waiting.GiveUpSource = g_timeout_add_seconds(WaitForAnswerSeconds, GiveUp, &Waiting);
    g_main_loop_run(Waiting.Loop);
  }
  g_object_unref(Notice);
  if (Waiting.Bus)
    g_object_unref(Waiting.Bus);
  g_main_loop_unref(Waiting.Loop);
  notify_uninit();
  return Shown ? 0 : 1;
}
