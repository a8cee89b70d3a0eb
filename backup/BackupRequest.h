// The logic of one backup, free of any window or process: the date stamp
// that pre-fills the date field, the check of the five values, and the two
// texts composed from them (the preview shown to the user and the
// parameters handed to the command interpreter).
//
// Nothing here reads the clock (the moment is passed in), touches the
// screen, looks at files or starts processes. Values are 8-bit text taken
// exactly as typed: nothing is trimmed, re-cased, quoted or escaped. A value
// that the interpreter would act on, or that the dump utility would read as
// something other than what its field means, is refused by
// CheckBackupRequest, which callers run before composing anything; so is an
// empty host, account or database, with which the utility reads another
// word in its place.
#pragma once

#include <string>

#include "datetime/DateTime.h"

struct TBackupRequest {
  std::string Host;
  std::string Account;
  std::string Password;
  std::string Database;
  std::string DateStamp;
};

// The fields in the order CheckBackupRequest examines them.
enum class TBackupField { Host, Account, Password, Database, DateStamp };

enum class TBackupRefusalReason {
  // Whitespace or a character the interpreter acts on; in the two fields
  // forming the file name, also one that leads out of drive C:'s folder.
  RefusedCharacter,
  // The host, account or database is empty: "-h" and "-u" would take the
  // next word as their value ("-u -p<password>" shows the password as the
  // user name), and without a database there is nothing to dump. An empty
  // password is asked for by the utility; an empty stamp only shortens the
  // file's name.
  Empty,
  // The database starts with "-", so the dump utility would read it as an
  // option ("-r<file>" writes elsewhere, "-?" writes help into the dump).
  DatabaseStartsWithDash,
};

struct TBackupRefusal {
  TBackupField Field;
  TBackupRefusalReason Reason;
  // For RefusedCharacter, the first refused character of the value.
  char Character = 0;

  bool operator==(const TBackupRefusal&) const = default;
};

inline const std::string DumpToolPath = "c:\\mysql\\bin\\mysqldump";
// Stored functions and procedures are left out of a dump unless asked for,
// and a dump without them cannot be restored where a view or a trigger
// calls them. Asked for, an account that may not read their definitions
// gets the utility's reason instead of a dump that looks good.
inline const std::string DumpOptions = " --routines";
inline const std::string DumpFolder = "c:\\";
inline const std::string PreviewExtension = ".SQL";
inline const std::string LaunchExtension = ".sql";
inline const std::string InterpreterSwitch = "/c ";
inline const std::string DateStampPattern = "YYYYMMDD";

// The moment as eight digits, year month day.
std::string MakeDateStamp(const TDateTime& Moment);

// True when every value may be used; else false, with *Refusal the first
// refused field and why. Within one field a refused character is reported
// before anything else.
[[nodiscard]] bool CheckBackupRequest(const TBackupRequest& Request, TBackupRefusal* Refusal);

// The caption of the field in the main window, for messages about it.
std::string BackupFieldCaption(TBackupField Field);

// The message for the user, in the window's language, then on the next
// line in English: the field by its caption, what was refused (a refused
// character named, in words where it cannot be seen or read as itself),
// and for a refused character every character that field refuses.
std::string BackupRefusalMessage(const TBackupRefusal& Refusal);

// DumpFolder + Database + DateStamp + Extension: the file the dump goes to.
std::string BuildDumpFileName(const TBackupRequest& Request, const std::string& Extension);

std::string BuildDumpCommand(const TBackupRequest& Request, const std::string& Extension,
                             bool MaskPassword);

// The dump command with the password masked and the ".SQL" ending.
std::string BuildPreviewText(const TBackupRequest& Request);

// "/c " and the dump command with the password in clear and the ".sql" ending.
// Made at its final size, as the dump command is: no copy of the password
// is left behind but the text returned, which the caller wipes.
std::string BuildLaunchParameters(const TBackupRequest& Request);
