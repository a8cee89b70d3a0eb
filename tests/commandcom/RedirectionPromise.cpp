/*
 * Builds the table of redirected runs that the fixtures carry out, each row giving a command, the
 * status and error text it must end with, and the files it changes. The rows go from plain results
 * through refusals and repeated runs to leftovers of dead writers, which go only when their name
 * belongs to the target. Two helpers make a name at the length limit and the command that uses it.
 * The table and both strings are built once, on first use, and live until the program ends,
 * because rows hold plain pointers.
 */
#include "tests/commandcom/RedirectionPromise.h"

#include <string>

namespace {

// A temporary of old.txt's: the word, the digest of "OLD.TXT", six letters.
constexpr const char* Leftover = ".old.txt.~command-com-1b3a66d0-AbCd12";

// A target name of 255 bytes, the most a name may have: "x", 82 three-byte
// characters, "1234.sql". Its temporary's name is cut inside a character.
const std::string& LongName() {
  static const std::string Name = [] {
    std::string Text = "x";
    // 82 times three bytes are 246; with the "x" before and the eight bytes of "1234.sql" after,
    // that makes 255. Another count or ending changes the total, and the row would no longer test
    // the limit.
    for (int i = 0; i < 82; ++i)
      Text += "長";
    return Text + "1234.sql";
  }();
  return Name;
}

const std::string& LongCommand() {
  // Must live as long as the table: a row keeps only its c_str(), which would dangle if the string
  // were returned by value.
  static const std::string Command = "/c emit whole 0 > " + LongName();
  return Command;
}

}  // namespace

// The leftover rows set what goes against what stays. With old.txt as the target,
// .old.txt.~command-com-1b3a66d0-AbCd12 goes, but one letter less at its end, another last digit
// in the digest or no leading dot is enough to keep a file. Case does not matter in the target's
// name: a leftover of Shop5.sql goes with shop5.sql.
const std::vector<TPromiseCase>& RedirectionPromise() {
  // A row gives its name, the earlier command, the command, the status and the error text; members
  // left out after these take their defaults. An empty Changed means that the run changes no file:
  // "/c emit partial 3 > old.txt" must leave old.txt with its old content and nothing beside it. A
  // nullptr as content means that the file must be gone.
  static const std::vector<TPromiseCase> Cases = {
      {"a complete result replaces the target",
       nullptr,
       "/c emit new 0 > old.txt",
       0,
       "",
       {{"old.txt", "new\n"}}},
      {"a complete result makes a target that was not there",
       nullptr,
       "/c emit whole 0 > new.sql",
       0,
       "",
       {{"new.sql", "whole\n"}}},
      {"the last > takes the output, each one is made",
       nullptr,
       "/c emit last 0 > first.txt > last.txt",
       0,
       "",
       {{"first.txt", ""}, {"last.txt", "last\n"}}},
      {"a failing program keeps the target as it was, and leaves no temporary", nullptr,
       "/c emit partial 3 > old.txt", 3, ""},
      {"a failing program makes no new file either", nullptr, "/c emit partial 3 > new.sql", 3, ""},
      {"a program that is not there makes no file", nullptr, "/c nosuch a > new.sql", 1,
       "錯誤的命令或檔案名稱：nosuch\nBad command or file name: nosuch\n"},
      {"a folder as the target is refused before the program runs", nullptr, "/c both > sub", 1,
       "存取被拒：sub。請取得寫入它所在資料夾的權限，或改以有此權限的使用者執行；若它是唯讀檔案，"
       "請先取消唯讀。\nAccess is denied: sub. Get write access to its folder, or run as a user "
       "who has it; if it is a read-only file, make it writable first.\n"},
      {"a read-only target is refused before the program runs, and kept",
       nullptr,
       "/c both > readonly.txt",
       1,
       "存取被拒：readonly."
       "txt。請取得寫入它所在資料夾的權限，或改以有此權限的使用者執行；若它是唯讀檔案，"
       "請先取消唯讀。\nAccess is denied: readonly.txt. Get write access to its folder, or run as "
       "a user "
       "who has it; if it is a read-only file, make it writable first.\n",
       {},
       {{"readonly.txt", "kept\n", TPlacedFile::ReadOnly}},
       TPromiseSystems::Both,
       true},
      {"a target in a folder that is not there", nullptr, "/c both > nowhere\\x.sql", 1,
       "系統找不到指定的路徑：nowhere\\x.sql\nThe system cannot find the path specified: "
       "nowhere\\x.sql\n"},
      {"two runs on one name: the later complete one wins",
       "/c emit first 0 > same.sql",
       "/c emit second 0 > same.sql",
       0,
       "",
       {{"same.sql", "second\n"}}},
      {"two runs on one name: a later failing one keeps the earlier",
       "/c emit first 0 > same.sql",
       "/c emit second 3 > same.sql",
       3,
       "",
       {{"same.sql", "first\n"}}},
      {"a program ended by a signal keeps the target",
       nullptr,
       "/c killself > old.txt",
       143,
       "",
       {},
       {},
       TPromiseSystems::PosixOnly},
      {"a leftover nobody holds goes with the next > to its name",
       nullptr,
       "/c emit new 0 > old.txt",
       0,
       "",
       {{"old.txt", "new\n"}, {Leftover, nullptr}},
       {{Leftover, "partial", TPlacedFile::Leftover}}},
      {"a leftover goes even when the new run fails, and the target stays",
       nullptr,
       "/c emit partial 3 > old.txt",
       3,
       "",
       {{Leftover, nullptr}},
       {{Leftover, "partial", TPlacedFile::Leftover}}},
      {"a leftover of another name stays",
       nullptr,
       "/c emit new 0 > old.txt",
       0,
       "",
       {{"old.txt", "new\n"}},
       {{".other.sql.~command-com-ed68020b-AbCd12", "partial", TPlacedFile::Leftover}}},
      {"a leftover of the target's name in another case goes",
       nullptr,
       "/c emit new 0 > shop5.sql",
       0,
       "",
       {{"shop5.sql", "new\n"}, {".Shop5.sql.~command-com-a0ec75ca-AbCd12", nullptr}},
       {{".Shop5.sql.~command-com-a0ec75ca-AbCd12", "partial", TPlacedFile::Leftover}}},
      {"the user's own files named as the temporaries were once stay",
       nullptr,
       "/c emit new 0 > shop1.sql",
       0,
       "",
       {{"shop1.sql", "new\n"}},
       {{".shop1.sql.backup", "mine", TPlacedFile::Leftover},
        {".shop1.sql.v2copy", "mine", TPlacedFile::Leftover},
        {".shop1.sql.OLD001", "mine", TPlacedFile::Leftover}}},
      {"a target name of 255 bytes is written",
       nullptr,
       LongCommand().c_str(),
       0,
       "",
       {{LongName(), "whole\n"}}},
      {"a name like a leftover's but for its letters stays",
       nullptr,
       "/c emit new 0 > old.txt",
       0,
       "",
       {{"old.txt", "new\n"}},
       {{".old.txt.~command-com-1b3a66d0-AbCd1", "partial", TPlacedFile::Leftover},
        {".old.txt.~command-com-1b3a66d0-AbCd1!", "partial", TPlacedFile::Leftover},
        {"old.txt.~command-com-1b3a66d0-AbCd12", "partial", TPlacedFile::Leftover},
        {".old.txt.~command-com-1b3a66d1-AbCd12", "partial", TPlacedFile::Leftover},
        {".old.txt.~dbbackup-com-1b3a66d0-AbCd12", "partial", TPlacedFile::Leftover},
        {".new.txt.~command-com-1b3a66d0-AbCd12", "partial", TPlacedFile::Leftover},
        {".old.txt.AbCd12", "partial", TPlacedFile::Leftover}}},
  };
  return Cases;
}
