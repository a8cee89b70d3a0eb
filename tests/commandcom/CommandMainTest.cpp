// What command.com does at a command's end, decided once for every system:
// which notice it sends and of which place, when it writes the note and
// waits for Enter, and that a sentence of its own is shown once. The
// system is a host that records what it is asked to do, in order.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commandcom/CommandMain.h"

namespace {

// One run of CommandMain: Parameters and InvocationError go in, the four flags and End are what
// the host answers, and Asked and Status are what must come out. Rows are filled by position, so
// two flags swapped in a row still compile.
struct THostCase {
  const char* Name;
  std::string Parameters;
  std::string InvocationError;
  bool OwnsWindow;
  bool Notices;             // the system sends a notice for this target
  bool NobodyToPressEnter;  // told to stop, or its window gone
  bool ErrorShown;          // the run has shown its error itself
  // Handed back by Run. The rows in which nothing runs still fill it with status 0 but expect 1,
  // so a status taken from it there would show.
  TCommandEnd End;          // as the run ends
  // The whole list is compared, so a call too many, one missing or two in another order each fail
  // the row.
  std::vector<std::string> Asked;
  int Status;
};

// Actions add an entry to Asked; the questions OwnsWindow, Notices and NobodyToPressEnter answer
// from the row and leave none, so when or how often they are asked is not tested.
class TRecordingHost : public TCommandHost {
 public:
  // Keeps a reference to the row, which must outlive the host.
  explicit TRecordingHost(const THostCase& Case) : Case(Case) {}
  bool OwnsWindow() const override { return Case.OwnsWindow; }
  void Write(const std::string& Text) override { Asked.push_back("write " + Text); }
  // The title's text is dropped: a row can tell that a title was set, not which.
  void Title(const std::string& /*Title*/) override { Asked.emplace_back("title"); }
  // Starts no program. It fills both results the caller gets: the end, and whether its error is
  // already on the screen.
  TCommandEnd Run(const TCommand& /*Command*/, bool* ErrorShown) override {
    Asked.emplace_back("run");
    *ErrorShown = Case.ErrorShown;
    return Case.End;
  }
  bool Notices(const TOutputTarget& /*Replaced*/) const override { return Case.Notices; }
  void SendNotice(const TNoticeText& Text, const std::string& Place, bool Failed) override {
    Asked.push_back(Noticed(Text, Place, Failed));
  }
  void ReleaseStops() override { Asked.emplace_back("release"); }
  bool NobodyToPressEnter(const TCommandEnd& /*End*/) const override {
    return Case.NobodyToPressEnter;
  }
  void WaitForEnter() override { Asked.emplace_back("wait"); }

  // Builds both the entry for SendNotice and the one a row expects, so the two share one format.
  // It is static, as the rows are made before there is a host.
  static std::string Noticed(const TNoticeText& Text, const std::string& Place, bool Failed) {
    return std::string(Failed ? "failure" : "success") + " notice of " + Place + ": " +
           Text.Summary + " / " + Text.Body;
  }

  std::vector<std::string> Asked;

 private:
  const THostCase& Case;
};

// Makes a run's end from the parts that differ between rows; the defaults stand for a run that was
// not stopped, settled nothing and reported nothing.
TCommandEnd EndOf(int Status, std::optional<TOutputTarget> Replaced,
                  std::optional<TSettledTarget> Settled = std::nullopt, std::string Error = "",
                  bool Stopped = false, std::string ProgramSaid = "") {
  TCommandEnd End;
  End.Status = Status;
  End.Stopped = Stopped;
  End.Error = std::move(Error);
  End.Settled = std::move(Settled);
  End.LastErrorLine = std::move(ProgramSaid);
  End.Replaced = std::move(Replaced);
  // The same 12 stands in the rows' SuccessNotice calls; the two must change together.
  End.Elapsed = std::chrono::seconds(12);
  return End;
}

// The rows share one order, leaving out the steps that do not apply: the title if the window is
// its own, the run, command.com's own sentence, the notice, the release, the note, the wait. Note
// and wait come as a pair, only for a failure in its own window with somebody there to press
// Enter.
TEST(CommandMain, EndsEachCommandAsItsSystemAndItsEndSay) {
  const std::string Dump = "/c mysqldump shop >c:\\shop.sql";
  // The flag says that an earlier file was there: failure notices for this target expect
  // TEarlierFile::Kept, the one for Typed expects None. The last path, when given, is what a
  // notice names instead of c:\shop.sql.
  const TOutputTarget OnDrive{"c:\\shop.sql", true, "/drive/shop.sql"};
  const TOutputTarget Typed{"c:\\shop.sql", false};
  // A place told here wins over the target's own path: with OnDrive, the notice names
  // /moved/shop.sql.
  const TSettledTarget Moved{"/moved/shop.sql", true, 52300};
  // Tells no place, so the notices of the rows that use it name /drive/shop.sql.
  const TSettledTarget Unnamed{"", true, 52300};
  const std::string Said = "mysqldump: Got error: 1045: Access denied";
  // Expected notes come from FailureNote itself, so the rows pin its arguments and its place in
  // the order, not its wording. The rows in which nothing ran pass nullopt for the target.
  auto Note = [](int Status, const std::optional<TOutputTarget>& Replaced,
                 const std::string& ProgramSaid = "") {
    return "write " + FailureNote(Status, Replaced, ProgramSaid);
  };
  const std::vector<THostCase> Cases = {
      {"saved in a window of its own: the notice names where the file is now",
       Dump,
       "",
       true,
       true,
       false,
       false,
       EndOf(0, OnDrive, Moved),
       {"title", "run",
        TRecordingHost::Noticed(SuccessNotice("/moved/shop.sql", 52300, 12), "/moved/shop.sql",
                                false),
        "release"},
       0},
      {"saved where the system does not tell the place: the file on this system",
       Dump,
       "",
       false,
       true,
       false,
       false,
       EndOf(0, OnDrive, Unnamed),
       {"run",
        TRecordingHost::Noticed(SuccessNotice("/drive/shop.sql", 52300, 12), "/drive/shop.sql",
                                false),
        "release"},
       0},
      {"failed in a window of its own: the notice, then the note, then the wait",
       Dump,
       "",
       true,
       true,
       false,
       false,
       EndOf(2, OnDrive, Unnamed, "", false, Said),
       {"title", "run",
        TRecordingHost::Noticed(FailureNotice(2, "", "/drive/shop.sql", TEarlierFile::Kept, Said),
                                "/drive/shop.sql", true),
        "release", Note(2, OnDrive, Said), "wait"},
       2},
      {"failed where the system names the file as typed: no note in a window not its own",
       Dump,
       "",
       false,
       true,
       false,
       false,
       EndOf(2, Typed),
       {"run",
        TRecordingHost::Noticed(FailureNotice(2, "", "c:\\shop.sql", TEarlierFile::None),
                                "c:\\shop.sql", true),
        "release"},
       2},
      {"told to stop: the notice says so, and nobody is there to press Enter",
       Dump,
       "",
       true,
       true,
       true,
       false,
       EndOf(143, OnDrive, std::nullopt, "", true),
       {"title", "run",
        TRecordingHost::Noticed(
            FailureNotice(143, StoppedReason(), "/drive/shop.sql", TEarlierFile::Kept),
            "/drive/shop.sql", true),
        "release"},
       143},
      {"stopped where the system keeps someone there to press Enter: the note, then the wait",
       Dump,
       "",
       true,
       true,
       false,
       false,
       EndOf(130, OnDrive, std::nullopt, "", true),
       {"title", "run",
        TRecordingHost::Noticed(
            FailureNotice(130, StoppedReason(), "/drive/shop.sql", TEarlierFile::Kept),
            "/drive/shop.sql", true),
        "release", Note(130, OnDrive), "wait"},
       130},
      {"command.com's own sentence, not yet shown: shown once, then in the notice",
       Dump,
       "",
       true,
       true,
       false,
       false,
       EndOf(1, OnDrive, std::nullopt, "Cannot open c:\\shop.sql."),
       {"title", "run", "write Cannot open c:\\shop.sql.\n",
        TRecordingHost::Noticed(
            FailureNotice(1, "Cannot open c:\\shop.sql.", "/drive/shop.sql", TEarlierFile::Kept),
            "/drive/shop.sql", true),
        "release", Note(1, OnDrive), "wait"},
       1},
      {"command.com's own sentence the run has shown: not again",
       Dump,
       "",
       true,
       false,
       false,
       true,
       EndOf(1, OnDrive, std::nullopt, "Drive C: is not ready."),
       {"title", "run", "release", Note(1, OnDrive), "wait"},
       1},
      {"parameters that are no command: the usage, and nothing runs",
       "/k mysqldump",
       "",
       true,
       true,
       false,
       false,
       EndOf(0, OnDrive),
       {"title", "write " + UsageMessage() + "\n", "release", Note(1, std::nullopt), "wait"},
       1},
      {"a hand-over that could not be taken: its reason, and nothing runs",
       "",
       "The parameters could not be read.",
       true,
       true,
       false,
       false,
       EndOf(0, OnDrive),
       {"title", "write The parameters could not be read.\n", "release", Note(1, std::nullopt),
        "wait"},
       1},
  };
  for (const THostCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // A new host for each row, so that Asked starts empty.
    TRecordingHost Host(Case);
    EXPECT_EQ(CommandMain(Host, Case.Parameters, Case.InvocationError), Case.Status);
    EXPECT_EQ(Host.Asked, Case.Asked);
  }
}

}  // namespace
