/*
 * Finds out whether a file manager can be reached over the bus, and sends it the request to show a
 * file or folder. The two questions to the bus block the caller, while the request itself is
 * asynchronous and needs a running main loop for its answer. The caller's Done then travels as a
 * heap copy from ShowInFileManager to Answered, which frees it.
 */
#include "notice/posix/FileManagerService.h"

#include <memory>
#include <utility>

namespace {

constexpr char ServiceName[] = "org.freedesktop.FileManager1";
constexpr char ServicePath[] = "/org/freedesktop/FileManager1";
constexpr int BusAnswerMilliseconds = 1000;

// The bus's answer to Method, or nothing when it gave none in time.
GVariant* AskBus(GDBusConnection* Bus, const char* Method, GVariant* Parameters,
                 const char* ReplyType) {
  // The timeout holds for one call, so HasFileManagerService, which may ask twice, can block for
  // about two seconds. An answer of another type than ReplyType also comes back as nullptr.
  return g_dbus_connection_call_sync(Bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", Method, Parameters,
                                     G_VARIANT_TYPE(ReplyType), G_DBUS_CALL_FLAGS_NONE,
                                     BusAnswerMilliseconds, nullptr, nullptr);
}

bool NameOwned(GDBusConnection* Bus) {
  GVariant* Reply = AskBus(Bus, "NameHasOwner", g_variant_new("(s)", ServiceName), "(b)");
  if (!Reply)
    return false;
  gboolean Owned = FALSE;
  g_variant_get(Reply, "(b)", &Owned);
  g_variant_unref(Reply);
  return Owned;
}

bool NameActivatable(GDBusConnection* Bus) {
  GVariant* Reply = AskBus(Bus, "ListActivatableNames", nullptr, "(as)");
  if (!Reply)
    return false;
  const gchar** Names = nullptr;
  // This format allocates only the array; the strings still belong to Reply. Hence g_free for
  // Names, and no use of a name once Reply is released.
  g_variant_get(Reply, "(^a&s)", &Names);
  bool Found = false;
  for (const gchar** Name = Names; Name && *Name; ++Name)
    Found = Found || g_strcmp0(*Name, ServiceName) == 0;
  g_free(Names);
  g_variant_unref(Reply);
  return Found;
}

using TDone = std::function<void(const std::string& Failure)>;

void Answered(GObject* Bus, GAsyncResult* Result, gpointer Data) {
  // Takes back the copy that ShowInFileManager made, so that it is freed on either way out, after
  // Done has run.
  const std::unique_ptr<TDone> Done(static_cast<TDone*>(Data));
  GError* Error = nullptr;
  GVariant* Reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(Bus), Result, &Error);
  if (Reply) {
    g_variant_unref(Reply);
    (*Done)("");
    return;
  }
  // Removes the "GDBus.Error:…" prefix of an error sent by the service, leaving the text a user
  // can read.
  g_dbus_error_strip_remote_error(Error);
  const std::string Failure = Error->message;
  g_error_free(Error);
  (*Done)(Failure);
}

}  // namespace

// A running service need not be activatable, and an activatable one need not be running, so either
// answer will do; the second question is asked only after a no to the first.
bool HasFileManagerService(GDBusConnection* Bus) { return NameOwned(Bus) || NameActivatable(Bus); }

void ShowInFileManager(GDBusConnection* Bus, const std::string& Folder, const std::string& Saved,
                       std::function<void(const std::string& Failure)> Done) {
  // A file URI escapes every byte outside the path's own characters, so
  // that a name with "#", "%", a blank or Chinese reaches the service whole.
  GError* Error = nullptr;
  gchar* Uri = g_filename_to_uri(Saved.empty() ? Folder.c_str() : Saved.c_str(), nullptr, &Error);
  if (!Uri) {
    const std::string Failure = Error->message;
    g_error_free(Error);
    Done(Failure);
    return;
  }
  const gchar* Uris[] = {Uri, nullptr};
  // No startup notification id: the notice program has no launch to hand on.
  g_dbus_connection_call(Bus, ServiceName, ServicePath, ServiceName,
                         Saved.empty() ? "ShowFolders" : "ShowItems",
                         g_variant_new("(^ass)", Uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
                         nullptr, Answered, new TDone(std::move(Done)));
  // The message holds its own copy of the URI, so this one can go while the call is still pending.
  g_free(Uri);
}
