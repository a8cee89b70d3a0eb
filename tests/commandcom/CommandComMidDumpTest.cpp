// What becomes of a dump's files when the world changes while its program
// writes: drive C:'s folder moved, replaced or removed, and command.com
// itself killed outright.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/commandcom/CommandComFixture.h"
#include "tests/common/ProcessState.h"

namespace {

namespace fs = std::filesystem;

// A program that has started writing and then waits: it writes its name to
// its output and its process id, one line, to "started-NAME", then reads a
// line from the pipe "go-NAME" (both in the current folder) and exits with
// the status that line holds, saying so on its error output when that is
// not 0. It starts no other program, so nothing else ever holds its output.
void WriteHoldingProgram(const std::string& Path) {
  WriteScript(Path, R"(echo "$1"; echo $$ > "started-$1"; read status < "go-$1"
[ "$status" = 0 ] || echo "holding: failed with $status" >&2
exit "$status")");
}

// command.com's note under a failed dump of c:\big.sql, whose place is
// Place: the earlier file kept, or none written and the earlier one gone;
// then the program's last line.
std::string NoteOf(int Status, bool Kept, const std::string& Place, const std::string& Said) {
  const std::string Code = std::to_string(Status), Named = "c:\\big.sql (" + Place + ")";
  return Kept ? "命令失敗 (結束代碼 " + Code + ")。原有的 " + Named +
                    " 已保留。按 Enter 關閉此視窗。\nThe command failed (exit code " + Code +
                    "). The earlier " + Named + " was kept. Press Enter to close this window.\n" +
                    Said
              : "命令失敗 (結束代碼 " + Code + ")。沒有寫入 " + Named +
                    "，原有的檔案也已不在。按 Enter 關閉此視窗。\nThe command failed (exit code " +
                    Code + "). Nothing was written to " + Named +
                    ", and the earlier file is gone. Press Enter to close this window.\n" + Said;
}

// Makes the pipe that the holding program NAME waits on, in Folder.
void MakeGoPipe(const std::string& Folder, const std::string& Name) {
  ASSERT_EQ(mkfifo((Folder + "/go-" + Name).c_str(), 0600), 0);
}

// Waits until the holding program NAME has written, in Folder; its process
// id, or 0 when it never got there.
pid_t WaitUntilWriting(const std::string& Folder, const std::string& Name) {
  std::string Line;
  WaitUntil(
      [&] {
        Line = ReadFile(Folder + "/started-" + Name);
        return Line.ends_with('\n');
      },
      std::chrono::seconds(20));
  return Line.ends_with('\n') ? std::stoi(Line) : 0;
}

// The hidden entries of Folder: command.com's temporaries.
std::vector<std::string> HiddenIn(const std::string& Folder) {
  std::vector<std::string> Hidden;
  std::error_code Ignored;  // a folder not there holds none
  for (const fs::directory_entry& Entry : fs::directory_iterator(Folder, Ignored))
    if (Entry.path().filename().string().starts_with('.'))
      Hidden.push_back(Entry.path().string());
  return Hidden;
}

// Drive C:'s folder moved away (the name it is found by taken over by a
// link to another folder, or by another folder) or removed while the dump
// runs. Everything happens in the folder the dump began in, wherever it
// went: a complete dump replaces the earlier one there, an incomplete one
// is removed from there; the folder now at the old path is left exactly as
// it is, and no temporary stays anywhere. A folder removed outright takes
// the temporary with it and the dump cannot be saved. The note under a
// failure (in a window of its own) names the place the earlier dump is in
// at the end, and says it was kept only where it still is.
TEST_F(CommandComTest, KeepsTheDumpInTheFolderItBeganInWhenTheFolderIsMoved) {
  WriteHoldingProgram(Bin + "/holding");
  const std::string CannotSave =
      "無法儲存 c:\\big.sql：No such file or directory。\nCannot save c:\\big.sql: No such file "
      "or directory.\n";
  struct TFolderCase {
    const char* Name;
    void (*Change)(const std::string& Drive, const std::string& Moved);
    const char* ExitWith;  // the program's status once the folder has changed
    int Status;
    // All command.com says, given drive C:'s old path and the moved one's.
    std::function<std::string(const std::string& Drive, const std::string& Moved)> Err;
    const char* InMoved;  // big.sql in the folder the dump began in, or none
  };
  const auto MoveLinkingNew = [](const std::string& Drive, const std::string& Moved) {
    fs::rename(Drive, Moved);
    WriteFile(Drive + ".new/big.sql", "new folder's\n");
    fs::create_directory_symlink(Drive + ".new", Drive);
  };
  const auto MoveMakingNew = [](const std::string& Drive, const std::string& Moved) {
    fs::rename(Drive, Moved);
    WriteFile(Drive + "/big.sql", "new folder's\n");
  };
  const auto RemoveMakingNew = [](const std::string& Drive, const std::string&) {
    fs::remove_all(Drive);
    WriteFile(Drive + "/big.sql", "new folder's\n");
  };
  const std::vector<TFolderCase> FolderCases = {
      {"moved, a link to a new folder in its place, the dump complete", MoveLinkingNew, "0", 0,
       [](const std::string&, const std::string&) { return std::string(); }, "dump\n"},
      {"moved, a new folder in its place, the dump failing", MoveMakingNew, "3", 3,
       [](const std::string&, const std::string& Moved) {
         return "holding: failed with 3\n" +
                NoteOf(3, true, Moved + "/big.sql", "holding: failed with 3\n");
       },
       "earlier\n"},
      {"moved, a link to a new folder in its place, the dump failing", MoveLinkingNew, "4", 4,
       [](const std::string&, const std::string& Moved) {
         return "holding: failed with 4\n" +
                NoteOf(4, true, Moved + "/big.sql", "holding: failed with 4\n");
       },
       "earlier\n"},
      {"removed, a new folder in its place, the dump complete", RemoveMakingNew, "0", 1,
       [&](const std::string& Drive, const std::string&) {
         return CannotSave + NoteOf(1, false, Drive + "/big.sql", "");
       },
       nullptr},
      {"removed, a new folder in its place, the dump failing", RemoveMakingNew, "5", 5,
       [](const std::string& Drive, const std::string&) {
         return "holding: failed with 5\n" +
                NoteOf(5, false, Drive + "/big.sql", "holding: failed with 5\n");
       },
       nullptr},
  };
  int Row = 0;
  for (const TFolderCase& Case : FolderCases) {
    SCOPED_TRACE(Case.Name);
    // A world of its own: the current folder, and drive C:'s folder in it.
    const std::string World = Scratch.Path() + "/row-" + std::to_string(++Row);
    const std::string Drive = World + "/c", Moved = Drive + ".old";
    WriteFile(Drive + "/big.sql", "earlier\n", 0600);
    MakeGoPipe(World, "dump");
    // Started by hand, command.com takes drive C: from its environment; as
    // in a window of its own, a failure leaves a note.
    TProcessSpec Started = Spec({"--hold-on-error", "/c", "holding", "dump", ">", R"(c:\big.sql)"},
                                {"DBBACKUP_DRIVE_C=" + Drive});
    Started.Folder = World;
    TChildProcess Interpreter(Started);
    ASSERT_NE(WaitUntilWriting(World, "dump"), 0);
    ASSERT_EQ(HiddenIn(Drive).size(), 1u) << "the dump goes into a temporary";

    const std::string Real = fs::canonical(World).string() + "/c";
    Case.Change(Drive, Moved);
    WriteFile(World + "/go-dump", std::string(Case.ExitWith) + "\n");
    const TProcessResult Result = Interpreter.Finish();
    EXPECT_EQ(Result.Status, Case.Status);
    EXPECT_EQ(Result.Err, Case.Err(Real, Real + ".old"));
    // Every file, hidden ones included.
    const TFiles InMoved = Case.InMoved ? TFiles{{"big.sql", Case.InMoved}} : TFiles{};
    EXPECT_EQ(FilesUnder(Moved), InMoved);
    EXPECT_EQ(FilesUnder(Drive), (TFiles{{"big.sql", "new folder's\n"}}));
  }
}

// command.com killed outright while its program writes: the program ends
// with it rather than write on, unseen, into a temporary nobody will save,
// and the earlier dump stays as it was.
TEST_F(CommandComTest, TakesItsProgramAlongWhenKilledOutright) {
  WriteHoldingProgram(Bin + "/holding");
  MakeGoPipe(Here, "killed");
  WriteFile(DriveC + "/big.sql", "earlier\n", 0600);
  TChildProcess Interpreter(Spec(HandOver(R"(/c holding killed > c:\big.sql)"), {}));
  const pid_t Program = WaitUntilWriting(Here, "killed");
  ASSERT_NE(Program, 0);
  const std::vector<std::string> Temporaries = HiddenIn(DriveC);
  ASSERT_EQ(Temporaries.size(), 1u) << "the dump goes into a temporary";
  ASSERT_TRUE(AnyProcessHolds(Temporaries.front()));

  kill(Interpreter.Id(), SIGKILL);
  // Its output pipes close once the program, which shares them, is gone.
  EXPECT_EQ(Interpreter.Finish().Status, 128 + SIGKILL);
  const bool Ended = WaitUntil([&] { return HasEnded(Program); }, std::chrono::seconds(20));
  EXPECT_TRUE(Ended) << "the program runs on without command.com";
  if (!Ended)
    kill(Program, SIGKILL);
  EXPECT_FALSE(AnyProcessHolds(Temporaries.front())) << "something still writes the temporary";
  EXPECT_EQ(ReadFile(DriveC + "/big.sql"), "earlier\n");
}

// What a command.com killed outright leaves, its temporary, goes with the
// next dump to that name, written in any case, as soon as that one starts;
// the earlier complete dump stays in place until the new one has
// completed.
TEST_F(CommandComTest, RemovesTheLeftoverOfAKilledDumpWithTheNextOne) {
  struct TKilledCase {
    const char* Name;
    const char* Earlier;  // the file there before, "" for none
    const char* Killed;   // the killed dump's target, then the next one's
    const char* Next;
    const char* Saved;  // the name the next dump is saved by
  };
  const std::vector<TKilledCase> Cases = {
      {"the same name", "big.sql", R"(c:\big.sql)", R"(c:\big.sql)", "big.sql"},
      {"the name in another case, with nothing there before", "", R"(c:\Shop5.sql)",
       R"(c:\shop5.sql)", "shop5.sql"},
  };
  WriteHoldingProgram(Bin + "/holding");
  for (const TKilledCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    RestoreBaseline();
    for (const char* Used : {"go-killed", "go-next", "started-killed", "started-next"})
      fs::remove(Here + "/" + Used);
    MakeGoPipe(Here, "killed");
    MakeGoPipe(Here, "next");
    const std::string Earlier = *Case.Earlier ? DriveC + "/" + Case.Earlier : "";
    if (!Earlier.empty())
      WriteFile(Earlier, "earlier\n", 0600);
    TChildProcess Killed(Spec(HandOver(std::string("/c holding killed > ") + Case.Killed), {}));
    const pid_t Program = WaitUntilWriting(Here, "killed");
    ASSERT_NE(Program, 0);
    kill(Killed.Id(), SIGKILL);
    EXPECT_EQ(Killed.Finish().Status, 128 + SIGKILL);
    ASSERT_TRUE(WaitUntil([&] { return HasEnded(Program); }, std::chrono::seconds(20)));
    const std::vector<std::string> Leftover = HiddenIn(DriveC);
    ASSERT_EQ(Leftover.size(), 1u) << "a killed command.com leaves its temporary";

    TChildProcess Next(Spec(HandOver(std::string("/c holding next > ") + Case.Next), {}));
    ASSERT_NE(WaitUntilWriting(Here, "next"), 0);
    const std::vector<std::string> Writing = HiddenIn(DriveC);
    ASSERT_EQ(Writing.size(), 1u) << "the leftover is gone, the new dump's temporary is there";
    EXPECT_NE(Writing.front(), Leftover.front());
    if (!Earlier.empty()) {
      EXPECT_EQ(ReadFile(Earlier), "earlier\n");
    }
    WriteFile(Here + "/go-next", "0\n");
    EXPECT_EQ(Next.Finish().Status, 0);
    EXPECT_EQ(ReadFile(DriveC + "/" + Case.Saved), "next\n");
    EXPECT_EQ(HiddenIn(DriveC), std::vector<std::string>{});
  }
}

// A temporary still being written is never taken for a leftover: a second
// dump to the same name completes beside it, and the first one, once it
// completes too, replaces the second's.
TEST_F(CommandComTest, LeavesTheTemporaryOfALiveDumpAlone) {
  WriteHoldingProgram(Bin + "/holding");
  MakeGoPipe(Here, "first");
  WriteFile(DriveC + "/big.sql", "earlier\n", 0600);
  TChildProcess First(Spec(HandOver(R"(/c holding first > c:\big.sql)"), {}));
  ASSERT_NE(WaitUntilWriting(Here, "first"), 0);
  const std::vector<std::string> Writing = HiddenIn(DriveC);
  ASSERT_EQ(Writing.size(), 1u) << "the dump goes into a temporary";

  EXPECT_EQ(Run(R"(/c args second > c:\big.sql)").Status, 0);
  EXPECT_EQ(ReadFile(DriveC + "/big.sql"), "[second]\n");
  EXPECT_EQ(HiddenIn(DriveC), Writing);
  WriteFile(Here + "/go-first", "0\n");
  EXPECT_EQ(First.Finish().Status, 0);
  EXPECT_EQ(ReadFile(DriveC + "/big.sql"), "first\n");
  EXPECT_EQ(HiddenIn(DriveC), std::vector<std::string>{});
}

}  // namespace
