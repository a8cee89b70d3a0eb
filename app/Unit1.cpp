#include "Unit1.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "BackupRequest.h"
#include "DateTime.h"
#include "Dialogs.h"
#include "DriveRoot.h"
#include "ShellApi.h"

namespace {

// True when the file the dump would go to is already there. A path that
// cannot be mapped names no existing file; the interpreter reports it.
bool DumpFileExists(const std::string& DumpFile) {
  const std::optional<std::string> Path = MapDrivePath(DumpFile, nullptr);
  std::error_code Ignored;  // unreadable counts as absent, as for the interpreter
  return Path && std::filesystem::exists(*Path, Ignored);
}

}  // namespace

TForm1::TForm1() : TForm(":/forms/Unit1.dfm") {}

// The date field starts with today's stamp; it is not updated later.
void TForm1::FormCreate(TObject*) { Edit5->SetText(MakeDateStamp(Now())); }

// Checks the five fields, shows the command with the password masked, and
// starts the command interpreter on it. Returns as soon as the interpreter
// has been started; the dump runs on in its own window.
void TForm1::Button2Click(TObject*) {
  TBackupRequest Request;
  Request.Account = Edit2->Text();
  Request.Password = Edit3->Text();
  Request.Host = Edit1->Text();
  Request.Database = Edit4->Text();
  Request.DateStamp = Edit5->Text();

  if (const std::optional<TBackupField> Refused = CheckBackupRequest(Request)) {
    ShowMessage("「" + BackupFieldCaption(*Refused) +
                "」含有不允許的字元（空白、引號或 < > | & ^ % 等），請修正後再試一次。");
    return;
  }

  ShowMessage(BuildPreviewText(Request));

  // The redirection replaces a file of the same name, which may be a good
  // backup from earlier today or one still being written.
  const std::string DumpFile = BuildDumpFileName(Request, LaunchExtension);
  if (DumpFileExists(DumpFile) &&
      !AskYesNo("備份檔 " + DumpFile + " 已經存在。\n要以新的備份取代它嗎？"))
    return;

  const std::string Parameters = BuildLaunchParameters(Request);
  const auto Result = reinterpret_cast<std::intptr_t>(
      ShellExecuteA(nullptr, "open", "command.com", Parameters.c_str(), "", SW_SHOWNORMAL));
  if (Result <= 32)
    ShowMessage("無法啟動命令直譯器 command.com，備份沒有執行。\n原因：" +
                DescribeShellExecuteError(Result));
}
