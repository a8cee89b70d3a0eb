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

// True when something is already at the place the dump would go to. A
// symbolic link counts by itself, even one pointing nowhere: the user put
// it there, and the new dump would take its place. A path that cannot be
// mapped names no existing file; the interpreter reports it.
bool DumpFileExists(const std::string& DumpFile) {
  const std::optional<std::string> Path = MapDrivePath(DumpFile, nullptr);
  std::error_code Ignored;  // unreadable counts as absent, as for the interpreter
  return Path && std::filesystem::exists(std::filesystem::symlink_status(*Path, Ignored));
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

  if (const std::optional<TBackupRefusal> Refused = CheckBackupRequest(Request)) {
    ShowMessage(BackupRefusalMessage(*Refused));
    return;
  }

  ShowMessage(BuildPreviewText(Request));

  // A file of the same name may be a good backup from earlier today. The
  // interpreter replaces it only once the new dump has completed and keeps
  // it when the dump fails; the question says so.
  const std::string DumpFile = BuildDumpFileName(Request, LaunchExtension);
  if (DumpFileExists(DumpFile) &&
      !AskYesNo("備份檔 " + DumpFile +
                " 已經存在。\n新的備份完成後才會取代它；備份失敗時會保留原有的檔案。\n"
                "要以新的備份取代它嗎？"))
    return;

  const std::string Parameters = BuildLaunchParameters(Request);
  const auto Result = reinterpret_cast<std::intptr_t>(
      ShellExecuteA(nullptr, "open", "command.com", Parameters.c_str(), "", SW_SHOWNORMAL));
  if (Result <= 32)
    ShowMessage("無法啟動命令直譯器 command.com，備份沒有執行。\n原因：" +
                DescribeShellExecuteError(Result, GetLastError()));
}
