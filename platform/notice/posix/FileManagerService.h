// The desktop's file manager as a service on the session bus, by the
// freedesktop name org.freedesktop.FileManager1, which Nautilus, Dolphin,
// Nemo, Caja and Thunar own or start on demand: asked to show a file, it
// opens the file's folder with the file selected.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>

// Whether a service owns the name now or the bus can start one. Each
// question is answered by the bus itself, and waited for a second at most,
// so that the notice still appears at once.
bool HasFileManagerService(GDBusConnection* Bus);

// Asks the service to show Saved selected in its folder or, with Saved
// empty, to show Folder. Done is called once, from the main loop, with
// the service's or the system's reason when it did not.
void ShowInFileManager(GDBusConnection* Bus, const std::string& Folder, const std::string& Saved,
                       std::function<void(const std::string& Failure)> Done);
