// The hand-over file a launch writes for command.com (LaunchProtocol.h): a
// file of its own, 0600, in a fresh 0700 folder of a memory-backed folder
// that only this user (and the system) can change. That is the user's
// runtime folder, $XDG_RUNTIME_DIR, when it is this user's with mode 0700
// (a runtime folder left by su or sudo -E may be another user's, who could
// otherwise swap the folder for one of their own); else /dev/shm, owned by
// the system or the user and sticky when others may write in it; else none,
// since the content holds a password and must not reach a disk. A folder
// that refuses the new one (read-only, say) gives way to the next.
//
// Everything is made and removed through descriptors of the folders
// checked, never again by path.
//
// A live launch holds a lock on its folder (flock, on the descriptor its
// watcher keeps): a folder of the user's that nobody holds and that is older
// than a launch watches is a launch's that was killed, and goes with the
// next launch, since it holds a password in the clear.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

// Why no hand-over file could be written.
enum class THandOverFailure {
  NoPrivateFolder,  // neither folder is memory-backed and the user's alone
  NotWritable,      // each that is refused the new folder or file
  NoSpace,          // the memory-backed folder is full
};

// What removing a hand-over needs, in a form a forked child may use: no
// allocation, no library call that is not async-signal-safe.
struct TPlacedHandOver {
  int Base = -1;    // the runtime folder or /dev/shm
  int Folder = -1;  // the fresh folder in it
  const char* FolderName = nullptr;
  const char* FileName = nullptr;
  dev_t FolderDevice = 0;
  ino_t FolderInode = 0;
};

// Removes the file and, if its name still leads to it, the folder.
// Async-signal-safe; harmless once command.com has taken them.
void RemoveHandOver(const TPlacedHandOver& HandOver);

// Removes the user's hand-over folders, in either folder a hand-over may be
// in, that no live launch holds and that were last changed more than
// OlderThanMs ago, with the hand-over file in them.
void RemoveAbandonedHandOvers(int OlderThanMs);

// Removed again when destroyed, unless Kept().
class THandOverFile {
 public:
  THandOverFile() = default;
  ~THandOverFile();
  THandOverFile(const THandOverFile&) = delete;
  THandOverFile& operator=(const THandOverFile&) = delete;

  // Writes Text into a new hand-over file; false, with *Failure set, when
  // none could be made.
  [[nodiscard]] bool Write(std::string_view Text, THandOverFailure* Failure);
  // The file's path, which command.com is given.
  const std::string& Path() const { return FilePath; }
  // The folder's path.
  const std::string& FolderPath() const { return Folder; }
  const TPlacedHandOver& Placed() const { return Place; }
  // Leaves file and folder to whoever takes them (command.com, or the
  // watcher that removes them when nobody does).
  void Kept() { Keep = true; }

 private:
  [[nodiscard]] bool WriteIn(int Base, const std::string& BasePath, std::string_view Text);
  void Close();

  TPlacedHandOver Place;
  std::string Folder, FilePath, FolderName, FileName;
  bool Keep = false;
};
