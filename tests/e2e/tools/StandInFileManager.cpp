// stand_in_file_manager RECORD [REFUSAL]: a file manager as the notice's
// action finds one on the session bus, owning org.freedesktop.FileManager1.
// It prints "ready" once the name is its own, and writes each call it is
// asked as lines to RECORD: the method, each URI, then "startup-id=ID".
// RECORD appears whole (written beside it, then renamed), so a test waits
// for it. With REFUSAL it answers every call with that error message, as a
// file manager that cannot show the file does.
#include <gio/gio.h>
#include <glib/gstdio.h>

#include <cstdio>
#include <string>

namespace {

constexpr char Interface[] = R"(<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowFolders"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
    <method name="ShowItems"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
    <method name="ShowItemProperties"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
  </interface>
</node>)";

std::string Record;
std::string Refusal;

void Called(GDBusConnection* /*Bus*/, const gchar* /*Sender*/, const gchar* /*Path*/,
            const gchar* /*Interface*/, const gchar* Method, GVariant* Parameters,
            GDBusMethodInvocation* Invocation, gpointer /*Data*/) {
  const gchar** Uris = nullptr;
  const gchar* StartupId = nullptr;
  g_variant_get(Parameters, "(^a&s&s)", &Uris, &StartupId);
  std::string Lines = std::string(Method) + "\n";
  for (const gchar** Uri = Uris; *Uri; ++Uri)
    Lines += std::string(*Uri) + "\n";
  Lines += "startup-id=" + std::string(StartupId) + "\n";
  g_free(Uris);
  const std::string Part = Record + ".part";
  if (g_file_set_contents(Part.c_str(), Lines.c_str(), -1, nullptr))
    g_rename(Part.c_str(), Record.c_str());
  if (Refusal.empty())
    g_dbus_method_invocation_return_value(Invocation, nullptr);
  else
    g_dbus_method_invocation_return_error_literal(Invocation, G_DBUS_ERROR, G_DBUS_ERROR_FAILED,
                                                  Refusal.c_str());
}

void Acquired(GDBusConnection* /*Bus*/, const gchar* /*Name*/, gpointer /*Data*/) {
  std::puts("ready");
  std::fflush(stdout);
}

void Lost(GDBusConnection* /*Bus*/, const gchar* /*Name*/, gpointer Loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(Loop));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3)
    return 2;
  Record = argv[1];
  Refusal = argc == 3 ? argv[2] : "";
  GMainLoop* Loop = g_main_loop_new(nullptr, FALSE);
  GDBusConnection* Bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!Bus)
    return 1;
  GDBusNodeInfo* Node = g_dbus_node_info_new_for_xml(Interface, nullptr);
  const GDBusInterfaceVTable Table = {Called, nullptr, nullptr, {}};
  g_dbus_connection_register_object(Bus, "/org/freedesktop/FileManager1", Node->interfaces[0],
                                    &Table, nullptr, nullptr, nullptr);
  g_bus_own_name_on_connection(Bus, "org.freedesktop.FileManager1", G_BUS_NAME_OWNER_FLAGS_NONE,
                               Acquired, Lost, Loop, nullptr);
  g_main_loop_run(Loop);
  return 1;
}
