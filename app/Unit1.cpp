#include "app/Unit1.h"

#include <cstdint>
#include <optional>
#include <string>

#include "Unit1Layout.h"
#include "backup/BackupRequest.h"
#include "datetime/DateTime.h"
#include "drive/DosFiles.h"
#include "drive/DriveProgram.h"
#include "forms/Dialogs.h"
#include "launch/ShellApi.h"
#include "system/SecretText.h"

namespace {

// The launch call's result as the number Win32 means by it.
std::intptr_t ResultCode(HINSTANCE Result) { return reinterpret_cast<std::intptr_t>(Result); }

}  // namespace

TForm1::TForm1() : TForm(Unit1Layout, "Unit1.dfm") {}

const TPublishedClass& TForm1::Published() const {
  static const TPublishedClass Class{"TForm1",
                                     {
                                         PublishedField("GroupBox1", &TForm1::GroupBox1),
                                         PublishedField("Edit1", &TForm1::Edit1),
                                         PublishedField("Edit2", &TForm1::Edit2),
                                         PublishedField("Edit3", &TForm1::Edit3),
                                         PublishedField("Edit4", &TForm1::Edit4),
                                         PublishedField("Edit5", &TForm1::Edit5),
                                         PublishedField("Button2", &TForm1::Button2),
                                         PublishedField("Label1", &TForm1::Label1),
                                         PublishedField("Label2", &TForm1::Label2),
                                         PublishedField("Label3", &TForm1::Label3),
                                         PublishedField("Label4", &TForm1::Label4),
                                         PublishedField("Label5", &TForm1::Label5),
                                         PublishedField("Label6", &TForm1::Label6),
                                         PublishedField("Label7", &TForm1::Label7),
                                         PublishedField("Label8", &TForm1::Label8),
                                         PublishedField("Label9", &TForm1::Label9),
                                         PublishedField("Label10", &TForm1::Label10),
                                         PublishedHandler("FormCreate", &TForm1::FormCreate),
                                         PublishedHandler("Button2Click", &TForm1::Button2Click),
                                     }};
  return Class;
}

// The date field starts with today's stamp; it is not updated later. The
// launch learns here which program the backup command runs from drive C:.
void TForm1::FormCreate(TObject*) {
  Edit5->SetText(MakeDateStamp(Now()));
  ProvideDriveProgram({DumpToolPath, {"mysqldump", "mariadb-dump"}});
}

// Checks the five fields, shows the command with the password masked, and
// starts the command interpreter on it. Returns as soon as the interpreter
// has been started; the dump runs on in its own window.
void TForm1::Button2Click(TObject*) {
  // The password goes straight from the field into the request, with no
  // copy on the way, and is wiped when the handler returns.
  TBackupRequest Request{.Host = Edit1->Text(),
                         .Account = Edit2->Text(),
                         .Password = Edit3->Text(),
                         .Database = Edit4->Text(),
                         .DateStamp = Edit5->Text()};
  const TWipeAtExit PasswordWipe(Request.Password);

  if (TBackupRefusal Refused{}; !CheckBackupRequest(Request, &Refused)) {
    ShowMessage(BackupRefusalMessage(Refused));
    return;
  }

  ShowMessage(BuildPreviewText(Request));

  // Whatever would refuse the launch is known before the question below:
  // nobody is asked to replace a file by a backup that cannot start. (A
  // drive folder that fails its checks holds no file to ask about here;
  // command.com names the folder in its window.)
  const TSecretText Parameters = TSecretText::Taking(BuildLaunchParameters(Request));
  std::intptr_t Result =
      ResultCode(CheckShellExecuteA("open", "command.com", Parameters.CStr(), "", SW_SHOWNORMAL));

  // A file of the same name may be a good backup from earlier today. The
  // interpreter replaces it only once the new dump has completed and keeps
  // it when the dump fails; the question says so.
  const std::string DumpFile = BuildDumpFileName(Request, LaunchExtension);
  if (Result > 32 && DosFileExists(DumpFile) &&
      !AskYesNo("備份檔 " + DumpFile +
                " 已經存在。\n新的備份完成後才會取代它；備份失敗時會保留原有的檔案。\n"
                "要以新的備份取代它嗎？"))
    return;

  if (Result > 32)
    Result = ResultCode(
        ShellExecuteA(nullptr, "open", "command.com", Parameters.CStr(), "", SW_SHOWNORMAL));
  if (Result <= 32)
    ShowMessage("無法啟動命令直譯器 command.com，備份沒有執行。\n原因：" +
                DescribeShellExecuteError(Result, GetLastError()));
}
