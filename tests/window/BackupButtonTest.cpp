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
#include "qt/forms/QtNative.h"
#include "shared/shell/ShellApi.h"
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
    ASSERT_TRUE(Form.LoadLayout(nullptr));
  }

  void TearDown() override {
    SetShellExecuteHook({});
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

  void ExpectLaunched(const std::vector<TLaunch>& Want) {
    ASSERT_EQ(Launches.size(), Want.size());
    for (std::size_t i = 0; i < Want.size(); ++i) {
      EXPECT_EQ(Launches[i].Window, Want[i].Window);
      EXPECT_EQ(Launches[i].Operation, Want[i].Operation);
      EXPECT_EQ(Launches[i].File, Want[i].File);
      EXPECT_EQ(Launches[i].Parameters, Want[i].Parameters);
      EXPECT_EQ(Launches[i].Directory, Want[i].Directory);
      EXPECT_EQ(Launches[i].Show, Want[i].Show);
    }
  }

  fs::path DriveC;
  std::vector<TLaunch> Launches;
  std::intptr_t LaunchResult = 42;
  unsigned long LaunchLastError = 0;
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
  EXPECT_EQ(Fields().Password, "s3cret!");  // the fields keep their texts
  EXPECT_TRUE(NativeWidget(*Form.Button2)->isEnabled());
}

TEST_F(BackupButton, EveryWayOfClosingThePreviewLaunches) {
  const std::vector<std::pair<const char*, TAnswer>> Ways = {
      {"Enter", PressEnter}, {"Esc", PressEscape}, {"close box", CloseBox}};
  // Every field empty but the stamp: nothing is refused.
  const TBackupRequest Empty{"", "", "", "", "20261222"};
  Type(Empty);
  for (const auto& [Name, Way] : Ways) {
    SCOPED_TRACE(Name);
    Launches.clear();
    EXPECT_EQ(Press({Way}).size(), 1u);
    ExpectLaunched({Expected(Empty)});
  }
}

TEST_F(BackupButton, RefusedValueShowsOneBoxSayingWhyAndLaunchesNothing) {
  struct TCase {
    const char* Name;
    TBackupRequest Request;
    const char* Message;
  };
  const std::vector<TCase> Cases = {
      {"host with a space",
       {"db host", "a", "p", "shop", "1"},
       "「主機IP」含有不允許的字元（空白、引號或 < > | & ^ % 等），請修正後再試一次。"},
      {"account with a pipe",
       {"h", "a|b", "p", "shop", "1"},
       "「帳號」含有不允許的字元（空白、引號或 < > | & ^ % 等），請修正後再試一次。"},
      {"password with a quote",
       {"h", "a", "p\"w", "shop", "1"},
       "「密碼」含有不允許的字元（空白、引號或 < > | & ^ % 等），請修正後再試一次。"},
      {"database with a backslash",
       {"h", "a", "p", "..\\x", "1"},
       "「資料庫」含有不允許的字元（空白、引號或 < > | & ^ % 等），請修正後再試一次。"},
      {"stamp with a slash",
       {"h", "a", "p", "shop", "2004/03/05"},
       "「備份日期」含有不允許的字元（空白、引號或 < > | & ^ % 等），請修正後再試一次。"},
      {"the first refused field is named",
       {"h", "a&b", "p", "a b", "1"},
       "「帳號」含有不允許的字元（空白、引號或 < > | & ^ % 等），請修正後再試一次。"},
      {"a password without an account",
       {"h", "", "s3cret!", "shop", "1"},
       "已填入「密碼」時「帳號」不能空白，否則密碼會被當成帳號送出，請填入帳號後再試一次。"},
      {"a database naming a result file",
       {"h", "a", "p", "-rnotes.txt", "1"},
       "「資料庫」不能以「-」開頭，否則備份程式會把它當成選項，請修正後再試一次。"},
      {"a database asking for help",
       {"h", "a", "p", "-?", "1"},
       "「資料庫」不能以「-」開頭，否則備份程式會把它當成選項，請修正後再試一次。"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Type(Case.Request);
    const std::vector<TSeenBox> Boxes = Press({PressEnter, PressEnter});
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text.toStdString(), Case.Message);
    EXPECT_EQ(Boxes[0].Buttons, std::vector<QString>{"OK"});
    EXPECT_TRUE(Launches.empty());
    const TBackupRequest After = Fields();
    EXPECT_EQ(
        std::vector({After.Host, After.Account, After.Password, After.Database, After.DateStamp}),
        std::vector({Case.Request.Host, Case.Request.Account, Case.Request.Password,
                     Case.Request.Database, Case.Request.DateStamp}));
  }
  // Once corrected, the next press goes through.
  Type(Example);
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
  };
  Type(Example);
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

}  // namespace
