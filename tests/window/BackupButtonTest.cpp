// The backup button on the real main window: what it reads, what it shows,
// and what it hands to the launch call, which the tests stand in for
// through the launch hook. Message boxes are real and answered by keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "backup/BackupRequest.h"
#include "forms/qt/QtNative.h"
#include "handover/HandOverText.h"
#include "handover/posix/HandOverFile.h"
#include "handover/posix/LaunchHandOver.h"
#include "launch/ShellApi.h"
#include "launch/posix/ShellExecuteHook.h"
#include "tests/common/SecretMemoryWatch.h"
#include "tests/common/TestFiles.h"
#include "tests/window/ModalBoxes.h"

namespace {

namespace fs = std::filesystem;

struct TLaunch {
  bool Window = false;  // hwnd given
  std::string Operation;
  std::string File;
  std::string Parameters;
  std::string Directory;
  int Show = -1;
};

std::string Text(const char* Value) { return Value ? Value : "<null>"; }

class BackupButton : public ::testing::Test {
 protected:
  void SetUp() override {
    DriveC = fs::temp_directory_path() / ("dbbackup-button-" + std::to_string(::getpid()));
    fs::create_directories(DriveC);
    setenv("DBBACKUP_DRIVE_C", DriveC.c_str(), 1);
    SetShellExecuteHook([this](HWND Window, const char* Operation, const char* File,
                               const char* Parameters, const char* Directory, int Show) {
      Launches.push_back({Window != nullptr, Text(Operation), Text(File), Text(Parameters),
                          Text(Directory), Show});
      if (LaunchResult <= 32)
        SetLastError(LaunchLastError);                   // as the real launch reports its reason
      return reinterpret_cast<HINSTANCE>(LaunchResult);  // NOLINT(performance-no-int-to-ptr)
    });
    SetShellExecuteCheckHook([this](const char* Operation, const char* File, const char* Parameters,
                                    const char* Directory, int Show) {
      Checks.push_back(
          {false, Text(Operation), Text(File), Text(Parameters), Text(Directory), Show});
      if (CheckResult <= 32)
        SetLastError(CheckLastError);
      return reinterpret_cast<HINSTANCE>(CheckResult);  // NOLINT(performance-no-int-to-ptr)
    });
    ASSERT_TRUE(Form.LoadLayout(nullptr));
  }

  void TearDown() override {
    SetShellExecuteHook({});
    SetShellExecuteCheckHook({});
    unsetenv("DBBACKUP_DRIVE_C");
    fs::remove_all(DriveC);
  }

  void Type(const TBackupRequest& Request) {
    Form.Edit1->SetText(Request.Host);
    Form.Edit2->SetText(Request.Account);
    Form.Edit3->SetText(Request.Password);
    Form.Edit4->SetText(Request.Database);
    Form.Edit5->SetText(Request.DateStamp);
  }

  TBackupRequest Fields() const {
    return {Form.Edit1->Text(), Form.Edit2->Text(), Form.Edit3->Text(), Form.Edit4->Text(),
            Form.Edit5->Text()};
  }

  // Presses the button, answering the boxes it opens in turn; returns what
  // they showed.
  std::vector<TSeenBox> Press(std::vector<TAnswer> Answers) {
    TModalBoxAnswerer Answerer(std::move(Answers));
    QTest::mouseClick(NativeWidget(*Form.Button2), Qt::LeftButton);
    return Answerer.Seen();
  }

  static TLaunch Expected(const TBackupRequest& Request) {
    return {false, "open", "command.com", BuildLaunchParameters(Request), "", SW_SHOWNORMAL};
  }

  static void ExpectSame(const std::vector<TLaunch>& Got, const std::vector<TLaunch>& Want) {
    ASSERT_EQ(Got.size(), Want.size());
    for (std::size_t i = 0; i < Want.size(); ++i) {
      EXPECT_EQ(Got[i].Window, Want[i].Window);
      EXPECT_EQ(Got[i].Operation, Want[i].Operation);
      EXPECT_EQ(Got[i].File, Want[i].File);
      EXPECT_EQ(Got[i].Parameters, Want[i].Parameters);
      EXPECT_EQ(Got[i].Directory, Want[i].Directory);
      EXPECT_EQ(Got[i].Show, Want[i].Show);
    }
  }

  void ExpectLaunched(const std::vector<TLaunch>& Want) { ExpectSame(Launches, Want); }

  // The check before the question is asked about the very launch made.
  void ExpectChecked(const std::vector<TLaunch>& Want) { ExpectSame(Checks, Want); }

  fs::path DriveC;
  std::vector<TLaunch> Launches;
  std::intptr_t LaunchResult = 42;
  unsigned long LaunchLastError = 0;
  std::vector<TLaunch> Checks;
  std::intptr_t CheckResult = 42;
  unsigned long CheckLastError = 0;
  TForm1 Form;
};

const TBackupRequest Example{"192.168.1.20", "Backup", "s3cret!", "shop", "20040305"};

// What is asked when Example's dump file is already there.
const std::string ReplaceQuestion =
    "備份檔 c:\\shop20040305.sql 已經存在。\n"
    "新的備份完成後才會取代它；備份失敗時會保留原有的檔案。\n"
    "要以新的備份取代它嗎？";

TEST_F(BackupButton, PreviewsTheMaskedCommandThenLaunchesTheInterpreter) {
  Type(Example);
  const std::vector<TSeenBox> Boxes = Press({PressEnter});
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(
      Boxes[0].Text.toStdString(),
      R"(c:\mysql\bin\mysqldump --routines -u Backup -p******* -h 192.168.1.20 shop > c:\shop20040305.SQL)");
  EXPECT_EQ(Boxes[0].Buttons, std::vector<QString>{"OK"});
  ExpectLaunched(
      {{false, "open", "command.com",
        R"(/c c:\mysql\bin\mysqldump --routines -u Backup -ps3cret! -h 192.168.1.20 shop > c:\shop20040305.sql)",
        "", SW_SHOWNORMAL}});
  ExpectChecked({Expected(Example)});
  EXPECT_EQ(Fields().Password, "s3cret!");  // the fields keep their texts
  EXPECT_TRUE(NativeWidget(*Form.Button2)->isEnabled());
}

// The parameters hold the password: the launch writes them into its
// hand-over, and every buffer that held them, the one the launch was given
// included, is wiped before it goes.
TEST_F(BackupButton, WipesTheParametersOnceTheHandOverIsWritten) {
  const TSecretMemoryWatch Watch;
  const char* Given = nullptr;
  std::optional<THandOver> Written;
  SetShellExecuteHook(
      [&](HWND, const char*, const char*, const char* Parameters, const char*, int) {
        Given = Parameters;
        THandOverFile File;
        if (WriteLaunchHandOver(Parameters, File, nullptr))
          Written = DecodeHandOver(ReadFile(File.Path()));
        return reinterpret_cast<HINSTANCE>(42);  // NOLINT(performance-no-int-to-ptr)
      });
  Type(Example);
  Press({PressEnter});
  const std::vector<std::string> GivenBack = Watch.Story();
  const std::vector<std::string> ParametersGivenBack = Watch.StoryOf(Given);
  ASSERT_TRUE(Written.has_value());
  EXPECT_EQ(Written->Parameters, BuildLaunchParameters(Example));
  const std::string Parameters = std::to_string(BuildLaunchParameters(Example).size() + 1);
  const std::string HandOver = std::to_string(EncodeHandOver(*Written).Size() + 1);
  EXPECT_EQ(ParametersGivenBack, std::vector<std::string>{Parameters + " bytes wiped"});
  EXPECT_EQ(GivenBack,
            (std::vector<std::string>{HandOver + " bytes wiped", Parameters + " bytes wiped"}));
}

TEST_F(BackupButton, EveryWayOfClosingThePreviewLaunches) {
  const std::vector<std::pair<const char*, TAnswer>> Ways = {
      {"Enter", PressEnter}, {"Esc", PressEscape}, {"close box", CloseBox}};
  Type(Example);
  for (const auto& [Name, Way] : Ways) {
    SCOPED_TRACE(Name);
    Launches.clear();
    EXPECT_EQ(Press({Way}).size(), 1u);
    ExpectLaunched({Expected(Example)});
  }
}

// What the refusal of a character says after naming it: every character
// the field refuses, in both languages.
const std::string Refuses =
    "。這一欄不能含有空白、定位字元等空白字元或雙引號，也不能含有 < > | & ^ % 這些字元，"
    "請修正後再試一次。\n";
const std::string RefusesEnglish =
    ", which is not allowed. This field may not contain blanks, tabs or other white space, "
    "double quotation marks, or any of < > | & ^ %. Correct it and try again.";
const std::string RefusesInName =
    "。這一欄不能含有空白、定位字元等空白字元或雙引號，也不能含有 < > | & ^ % \\ / : "
    "這些字元，請修正後再試一次。\n";
const std::string RefusesInNameEnglish =
    ", which is not allowed. This field may not contain blanks, tabs or other white space, "
    "double quotation marks, or any of < > | & ^ % \\ / :. Correct it and try again.";
const std::string EmptyAccount =
    "「帳號」是空白的：備份程式會把下一個字（-p 連同密碼）當成帳號送出，備份無法進行。"
    "請填入帳號後再試一次。\n"
    "The 帳號 (account) field is empty: the dump utility would send the next word, -p with the "
    "password, as the account, and the backup could not run. Fill in the account and try again.";
const std::string DatabaseDash =
    "「資料庫」不能以「-」開頭，否則備份程式會把它當成選項，請修正後再試一次。\n"
    "The 資料庫 (database) field may not start with -, or the dump utility would read it as an "
    "option. Correct it and try again.";

// A value that can never work is refused with one box naming its field and
// what is wrong, before the preview: nothing is checked or launched and the
// fields keep their texts. An empty password (the utility asks for it in its
// window) and an empty stamp go through to the launch.
TEST_F(BackupButton, RefusesWhatCanNeverWorkNamingTheFieldAndLaunchesNothing) {
  struct TCase {
    const char* Name;
    TBackupRequest Request;
    std::string Message;  // empty: no refusal, the preview and the launch
  };
  const std::vector<TCase> Cases = {
      {"an empty host",
       {"", "Backup", "s3cret!", "shop", "20040305"},
       "「主機IP」是空白的：備份程式會把下一個字（資料庫名稱）當成主機，備份無法進行。"
       "請填入伺服器的位址或名稱後再試一次。\n"
       "The 主機IP (host) field is empty: the dump utility would take the next word, the "
       "database, for the host, and the backup could not run. Fill in the server's address or "
       "name and try again."},
      {"an empty account", {"h", "", "", "shop", "20040305"}, EmptyAccount},
      {"an empty account with a password", {"h", "", "s3cret!", "shop", "20040305"}, EmptyAccount},
      {"an empty database",
       {"h", "Backup", "s3cret!", "", "20040305"},
       "「資料庫」是空白的：備份程式不知道要備份哪一個資料庫，備份無法進行。"
       "請填入資料庫的名稱後再試一次。\n"
       "The 資料庫 (database) field is empty: the dump utility would not know which database to "
       "back up, and the backup could not run. Fill in the database's name and try again."},
      {"every field empty: the host first",
       {"", "", "", "", ""},
       "「主機IP」是空白的：備份程式會把下一個字（資料庫名稱）當成主機，備份無法進行。"
       "請填入伺服器的位址或名稱後再試一次。\n"
       "The 主機IP (host) field is empty: the dump utility would take the next word, the "
       "database, for the host, and the backup could not run. Fill in the server's address or "
       "name and try again."},
      {"an empty password launches", {"h", "Backup", "", "shop", "20040305"}, ""},
      {"an empty stamp launches", {"h", "Backup", "s3cret!", "shop", ""}, ""},
      {"a blank in the host",
       {"db host", "a", "p", "shop", "1"},
       "「主機IP」含有不允許的字元：空白" + Refuses + "The 主機IP (host) field contains a blank" +
           RefusesEnglish},
      {"a tab in the account",
       {"h", "a\tb", "p", "shop", "1"},
       "「帳號」含有不允許的字元：定位字元（Tab）" + Refuses +
           "The 帳號 (account) field contains a tab" + RefusesEnglish},
      {"a quotation mark in the password",
       {"h", "a", "p\"w", "shop", "1"},
       "「密碼」含有不允許的字元：雙引號" + Refuses +
           "The 密碼 (password) field contains a double quotation mark" + RefusesEnglish},
      {"a backslash in the database",
       {"h", "a", "p", "..\\x", "1"},
       "「資料庫」含有不允許的字元：「\\」" + RefusesInName +
           "The 資料庫 (database) field contains the character \\" + RefusesInNameEnglish},
      {"a slash in the stamp",
       {"h", "a", "p", "shop", "2027/01/03"},
       "「備份日期」含有不允許的字元：「/」" + RefusesInName +
           "The 備份日期 (date stamp) field contains the character /" + RefusesInNameEnglish},
      {"a colon in the database",
       {"h", "a", "p", "c:shop", "1"},
       "「資料庫」含有不允許的字元：「:」" + RefusesInName +
           "The 資料庫 (database) field contains the character :" + RefusesInNameEnglish},
      {"the first refused field is named",
       {"h", "a&b", "p", "a b", "1"},
       "「帳號」含有不允許的字元：「&」" + Refuses +
           "The 帳號 (account) field contains the character &" + RefusesEnglish},
      {"a database naming a result file", {"h", "a", "p", "-rnotes.txt", "1"}, DatabaseDash},
      {"a database asking for help", {"h", "a", "p", "-?", "1"}, DatabaseDash},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Type(Case.Request);
    Launches.clear();
    Checks.clear();
    const std::vector<TSeenBox> Boxes = Press({PressEnter, PressEnter});
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Buttons, std::vector<QString>{"OK"});
    if (Case.Message.empty()) {
      EXPECT_EQ(Boxes[0].Text.toStdString(), BuildPreviewText(Case.Request));
      ExpectLaunched({Expected(Case.Request)});
    } else {
      EXPECT_EQ(Boxes[0].Text.toStdString(), Case.Message);
      EXPECT_TRUE(Launches.empty());
      EXPECT_TRUE(Checks.empty());
    }
    const TBackupRequest After = Fields();
    EXPECT_EQ(
        std::vector({After.Host, After.Account, After.Password, After.Database, After.DateStamp}),
        std::vector({Case.Request.Host, Case.Request.Account, Case.Request.Password,
                     Case.Request.Database, Case.Request.DateStamp}));
  }
  // Once corrected, the next press goes through.
  Type(Example);
  Launches.clear();
  EXPECT_EQ(Press({PressEnter}).size(), 1u);
  ExpectLaunched({Expected(Example)});
}

TEST_F(BackupButton, AsksBeforeReplacingAnExistingDumpAndNoKeepsIt) {
  const fs::path Earlier = DriveC / "shop20040305.sql";
  std::ofstream(Earlier) << "-- a good dump from this morning\n";
  Type(Example);

  struct TCase {
    const char* Name;
    TAnswer Answer;
    bool Launched;
  };
  const std::vector<TCase> Cases = {
      {"Enter takes the default No", PressEnter, false},
      {"Esc is No", PressEscape, false},
      {"No", ClickButton("否(&N)"), false},
      {"Yes", ClickButton("是(&Y)"), true},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Launches.clear();
    const std::vector<TSeenBox> Boxes = Press({PressEnter, Case.Answer});
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Text.toStdString(), ReplaceQuestion);
    EXPECT_EQ(Boxes[1].Buttons, (std::vector<QString>{"是(&Y)", "否(&N)"}));
    EXPECT_EQ(Boxes[1].Default, "否(&N)");
    if (Case.Launched)
      ExpectLaunched({Expected(Example)});
    else
      EXPECT_TRUE(Launches.empty());
    EXPECT_EQ(ReadFile(Earlier), "-- a good dump from this morning\n");
  }
  // Another stamp names another file: no question.
  Form.Edit5->SetText("20040306");
  Launches.clear();
  EXPECT_EQ(Press({PressEnter}).size(), 1u);
  EXPECT_EQ(Launches.size(), 1u);
}

// Anything at the dump file's place is asked about, a symbolic link by
// itself even when it points nowhere; No leaves the place as it was.
TEST_F(BackupButton, AsksAboutAnythingAtTheDumpsPlace) {
  const fs::path Place = DriveC / "shop20040305.sql";
  const fs::path Elsewhere = DriveC / "elsewhere.sql";
  struct TCase {
    const char* Name;
    bool LinkToFile;
  };
  const std::vector<TCase> Cases = {
      {"a link pointing nowhere", false},
      {"a link to an earlier dump", true},
  };
  Type(Example);
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    fs::remove(Elsewhere);
    if (Case.LinkToFile)
      std::ofstream(Elsewhere) << "-- an earlier dump\n";
    fs::remove(Place);
    fs::create_symlink(Elsewhere, Place);
    Launches.clear();
    const std::vector<TSeenBox> Boxes = Press({PressEnter, PressEscape});
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Text.toStdString(), ReplaceQuestion);
    EXPECT_TRUE(Launches.empty());
    EXPECT_EQ(fs::read_symlink(Place), Elsewhere);
    EXPECT_EQ(fs::exists(Elsewhere), Case.LinkToFile);
  }
}

// Drive C:'s folder open to others fails its checks, so nothing in it is
// taken for an earlier dump and no question comes; command.com then names
// the folder in its window and writes nothing.
TEST_F(BackupButton, AsksNothingAboutADumpInADriveFolderOthersCanWrite) {
  std::ofstream(DriveC / "shop20040305.sql") << "-- an earlier dump\n";
  fs::permissions(DriveC, fs::perms::all);
  Type(Example);
  const std::vector<TSeenBox> Boxes = Press({PressEnter, PressEscape});
  fs::permissions(DriveC, fs::perms::owner_all);
  ASSERT_EQ(Boxes.size(), 1u);
  ExpectLaunched({Expected(Example)});
}

// Drive C: has one name whatever its case, as on Windows: an earlier dump
// saved as SHOP20040305.SQL is the file this backup would replace.
TEST_F(BackupButton, AsksAboutTheDumpsNameWrittenInAnotherCase) {
  const fs::path Earlier = DriveC / "SHOP20040305.SQL";
  std::ofstream(Earlier) << "-- an earlier dump\n";
  Type(Example);
  const std::vector<TSeenBox> Boxes = Press({PressEnter, PressEscape});
  ASSERT_EQ(Boxes.size(), 2u);
  EXPECT_EQ(Boxes[1].Text.toStdString(), ReplaceQuestion);
  EXPECT_TRUE(Launches.empty());
  EXPECT_EQ(ReadFile(Earlier.string()), "-- an earlier dump\n");
}

// Longer than QLineEdit's default limit of 32767 characters, entered as a
// user does: pasted from the clipboard, or committed by an input method
// (which password fields do not take).
TEST_F(BackupButton, LongValuesReachTheLaunchWhole) {
  const QString Long = QString("abcdefghi商").repeated(4000);
  ASSERT_EQ(Long.size(), 40000);
  const auto Paste = [&Long](TEdit& Edit) {
    QGuiApplication::clipboard()->setText(Long);
    QTest::keyClick(NativeWidget(Edit), Qt::Key_V, Qt::ControlModifier);
  };
  const auto Commit = [&Long](TEdit& Edit) {
    QInputMethodEvent Event;
    Event.setCommitString(Long);
    QApplication::sendEvent(NativeWidget(Edit), &Event);
  };
  struct TCase {
    const char* Name;
    TEdit* Edit;
    std::string TBackupRequest::*Value;
    std::function<void(TEdit&)> Enter;
  };
  const std::vector<TCase> Cases = {
      {"pasted into the host", Form.Edit1, &TBackupRequest::Host, Paste},
      {"pasted into the password", Form.Edit3, &TBackupRequest::Password, Paste},
      {"committed into the database", Form.Edit4, &TBackupRequest::Database, Commit},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Type(Example);
    Case.Edit->SetText("");
    Case.Enter(*Case.Edit);
    TBackupRequest Want = Example;
    Want.*Case.Value = Long.toStdString();
    EXPECT_EQ(NativeWidget<QLineEdit>(*Case.Edit)->text().size(), Long.size());
    Launches.clear();
    EXPECT_EQ(Press({PressEnter}).size(), 1u);
    ExpectLaunched({Expected(Want)});
  }
}

// The reason comes from the result code, or from the last error where
// that is finer (a command line over the system's limit).
TEST_F(BackupButton, FailedLaunchIsReportedWithItsReason) {
  struct TCase {
    const char* Name;
    std::intptr_t Result;
    unsigned long LastError;
    const char* Reason;
  };
  const std::vector<TCase> Cases = {
      {"no command.com", ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND,
       "找不到程式檔案。\nThe program file was not found."},
      {"a command line over the limit", SE_ERR_OOM, ERROR_FILENAME_EXCED_RANGE,
       "命令列超過系統允許的長度。\nThe command line is longer than the system allows."},
      // With the words the launch keeps for the box (here: as a launch
      // through sakura, then xterm, left them).
      {"every terminal ended first", SE_ERR_DDEFAIL, DBB_ERROR_TERMINAL_ENDED,
       "終端機在執行 command.com 之前就結束了。請確認桌面可以開啟視窗，或以 sudo "
       "update-alternatives --config x-terminal-emulator 選擇另一個終端機。\nThe terminal ended "
       "before it ran command.com. Check that the desktop can open windows, or choose another "
       "terminal with sudo update-alternatives --config x-terminal-emulator.\nsakura: Unknown "
       "option -T\nxterm: xterm: Xt error: Can't open display: :9"},
  };
  Type(Example);
  SetLaunchFailureWords(
      "sakura: Unknown option -T\nxterm: xterm: Xt error: Can't open display: :9");
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    LaunchResult = Case.Result;
    LaunchLastError = Case.LastError;
    Launches.clear();
    const std::vector<TSeenBox> Boxes = Press({PressEnter, PressEnter});
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Text.toStdString(),
              std::string("無法啟動命令直譯器 command.com，備份沒有執行。\n原因：") + Case.Reason);
    EXPECT_EQ(Launches.size(), 1u);
  }
}

// A launch that would be refused is refused before the question about the
// earlier dump: the user is never asked to replace a file by a backup that
// cannot start, and the file stays as it was.
TEST_F(BackupButton, RefusesALaunchThatCannotStartBeforeAskingToReplace) {
  const fs::path Earlier = DriveC / "shop20040305.sql";
  std::ofstream(Earlier) << "-- a good dump from this morning\n";
  struct TCase {
    const char* Name;
    std::intptr_t Result;
    unsigned long LastError;
    const char* Reason;
  };
  const std::vector<TCase> Cases = {
      {"no command.com", ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND,
       "找不到程式檔案。\nThe program file was not found."},
      {"a command line over the limit", SE_ERR_OOM, ERROR_FILENAME_EXCED_RANGE,
       "命令列超過系統允許的長度。\nThe command line is longer than the system allows."},
      {"no private folder for the command", SE_ERR_ACCESSDENIED, DBB_ERROR_NO_PRIVATE_FOLDER,
       "沒有可存放命令的私人記憶體資料夾：XDG_RUNTIME_DIR 必須指向自己的、權限為 0700 且位於 "
       "tmpfs 上的資料夾，否則 /dev/shm 必須可以使用。\nNo private memory-backed folder can "
       "hold the command: XDG_RUNTIME_DIR must name a folder of yours with mode 0700 on tmpfs, "
       "or /dev/shm must be usable."},
      {"no terminal to show it in", ERROR_FILE_NOT_FOUND, DBB_ERROR_NO_TERMINAL,
       "找不到可以開啟視窗的終端機：搜尋路徑上沒有 x-terminal-emulator，也沒有 xterm。請安裝 "
       "Debian 套件 xterm（sudo apt install xterm）。\nNo terminal was found to open a window in: "
       "neither x-terminal-emulator nor xterm is on the search path. Install the Debian package "
       "xterm (sudo apt install xterm)."},
  };
  Type(Example);
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    CheckResult = Case.Result;
    CheckLastError = Case.LastError;
    Launches.clear();
    Checks.clear();
    const std::vector<TSeenBox> Boxes = Press({PressEnter, PressEnter});
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Text.toStdString(),
              std::string("無法啟動命令直譯器 command.com，備份沒有執行。\n原因：") + Case.Reason);
    EXPECT_EQ(Boxes[1].Buttons, std::vector<QString>{"OK"});
    ExpectChecked({Expected(Example)});
    EXPECT_TRUE(Launches.empty());
    EXPECT_EQ(ReadFile(Earlier), "-- a good dump from this morning\n");
  }
}

}  // namespace
