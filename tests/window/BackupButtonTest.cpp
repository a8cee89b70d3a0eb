// The backup button on the real main window: what it reads, what it shows,
// and what it hands to the launch call, which the tests stand in for
// through the launch hook. Message boxes are real and answered by keys.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BackupRequest.h"
#include "ModalBoxes.h"
#include "ShellApi.h"
#include "Unit1.h"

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

std::string ReadFile(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream Content;
  Content << In.rdbuf();
  return Content.str();
}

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
      return reinterpret_cast<HINSTANCE>(LaunchResult);  // NOLINT(performance-no-int-to-ptr)
    });
    Form.LoadLayout();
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
    QTest::mouseClick(Form.Button2, Qt::LeftButton);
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
  TForm1 Form;
};

const TBackupRequest Example{"192.168.1.20", "Backup", "s3cret!", "shop", "20040305"};

TEST_F(BackupButton, PreviewsTheMaskedCommandThenLaunchesTheInterpreter) {
  Type(Example);
  const std::vector<TSeenBox> Boxes = Press({PressEnter});
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(
      Boxes[0].Text.toStdString(),
      R"(c:\mysql\bin\mysqldump -u Backup -p******* -h 192.168.1.20 shop > c:\shop20040305.SQL)");
  EXPECT_EQ(Boxes[0].Buttons, std::vector<QString>{"OK"});
  ExpectLaunched(
      {{false, "open", "command.com",
        R"(/c c:\mysql\bin\mysqldump -u Backup -ps3cret! -h 192.168.1.20 shop > c:\shop20040305.sql)",
        "", SW_SHOWNORMAL}});
  EXPECT_EQ(Fields().Password, "s3cret!");  // the fields keep their texts
  EXPECT_TRUE(Form.Button2->isEnabled());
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

TEST_F(BackupButton, RefusedValueShowsOneBoxNamingTheFieldAndLaunchesNothing) {
  struct TCase {
    const char* Name;
    TBackupRequest Request;
    const char* Caption;
  };
  const std::vector<TCase> Cases = {
      {"host with a space", {"db host", "a", "p", "shop", "1"}, "主機IP"},
      {"account with a pipe", {"h", "a|b", "p", "shop", "1"}, "帳號"},
      {"password with a quote", {"h", "a", "p\"w", "shop", "1"}, "密碼"},
      {"database with a backslash", {"h", "a", "p", "..\\x", "1"}, "資料庫"},
      {"stamp with a slash", {"h", "a", "p", "shop", "2004/03/05"}, "備份日期"},
      {"the first refused field is named", {"h", "a&b", "p", "a b", "1"}, "帳號"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Type(Case.Request);
    const std::vector<TSeenBox> Boxes = Press({PressEnter, PressEnter});
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text.toStdString(),
              std::string("「") + Case.Caption +
                  "」含有不允許的字元（空白、引號或 < > | & ^ % 等），請修正後再試一次。");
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
      {"No", ClickButton("&No"), false},
      {"Yes", ClickButton("&Yes"), true},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Launches.clear();
    const std::vector<TSeenBox> Boxes = Press({PressEnter, Case.Answer});
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Text.toStdString(),
              "備份檔 c:\\shop20040305.sql 已經存在。\n要以新的備份取代它嗎？");
    EXPECT_EQ(Boxes[1].Default, "&No");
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

TEST_F(BackupButton, FailedLaunchIsReportedWithItsReason) {
  LaunchResult = ERROR_FILE_NOT_FOUND;
  Type(Example);
  const std::vector<TSeenBox> Boxes = Press({PressEnter, PressEnter});
  ASSERT_EQ(Boxes.size(), 2u);
  EXPECT_EQ(Boxes[1].Text.toStdString(), "無法啟動命令直譯器 command.com，備份沒有執行。\n原因：" +
                                             DescribeShellExecuteError(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(Launches.size(), 1u);
}

}  // namespace
