#include "commandcom/win32/Redirections.h"
#include "system/Error.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "commandcom/CommandMessages.h"
#include "commandcom/TemporaryName.h"
#include "commandcom/win32/SystemError.h"
#include "system/win32/Handle.h"
#include "system/win32/WideText.h"

namespace {

TFileFault FaultOf(DWORD Code) {
  switch (Code) {
    case ERROR_FILE_NOT_FOUND:
      return TFileFault::NotFound;
    case ERROR_PATH_NOT_FOUND:
      return TFileFault::PathNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return TFileFault::AccessDenied;
    default:
      return TFileFault::Other;
  }
}

std::string OpenFailure(TRedirectionKind Kind, const std::string& Target, DWORD Code) {
  return OpenFailureMessage(Kind, FaultOf(Code), Target, SystemReason(Code));
}

// Files made here are this user's alone, as a dump holds the whole
// database: their access list names nobody else and inherits nothing from
// the folder. Without it (the token unreadable) they get the folder's.
class TSecretFiles {
 public:
  TSecretFiles() {
    HANDLE Opened = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &Opened))
      return;
    const THandle Token(Opened);
    DWORD Size = 0;
    GetTokenInformation(Token.get(), TokenUser, nullptr, 0, &Size);
    User.resize(Size);
    const bool GotUser = GetTokenInformation(Token.get(), TokenUser, User.data(), Size, &Size);
    if (!GotUser)
      return;
    const PSID Sid = reinterpret_cast<TOKEN_USER*>(User.data())->User.Sid;
    const DWORD AclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(Sid);
    List.resize(AclSize);
    ACL* Acl = reinterpret_cast<ACL*>(List.data());
    if (!InitializeAcl(Acl, AclSize, ACL_REVISION) ||
        !AddAccessAllowedAce(Acl, ACL_REVISION, FILE_ALL_ACCESS, Sid) ||
        !InitializeSecurityDescriptor(&Descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&Descriptor, TRUE, Acl, FALSE) ||
        !SetSecurityDescriptorControl(&Descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
      return;
    Security = {sizeof Security, &Descriptor, FALSE};
    Ready = true;
  }
  TSecretFiles(const TSecretFiles&) = delete;
  TSecretFiles& operator=(const TSecretFiles&) = delete;

  SECURITY_ATTRIBUTES* Attributes() { return Ready ? &Security : nullptr; }

 private:
  std::vector<unsigned char> User;
  std::vector<unsigned char> List;
  SECURITY_DESCRIPTOR Descriptor{};
  SECURITY_ATTRIBUTES Security{};
  bool Ready = false;
};

SECURITY_ATTRIBUTES* SecretFile() {
  static TSecretFiles Files;
  return Files.Attributes();
}

// What ">" may replace: nothing, or a file that is neither a folder nor
// read-only. Refused up front, as opening it would have been, rather than
// after the whole dump has been written. False, with *Failure the system's
// code that opening it would have given, when it may not go ahead.
[[nodiscard]] bool CheckReplaceable(const std::string& Target, DWORD* Failure) {
  const DWORD Attributes = GetFileAttributesA(Target.c_str());
  if (Attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD Code = GetLastError();
    return Code == ERROR_FILE_NOT_FOUND || Code == ERROR_PATH_NOT_FOUND || Fail(Failure, Code);
  }
  if (Attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
    return Fail(Failure, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  return true;
}

// Where the name of Target starts: after its folder and drive.
std::size_t NameStart(const std::string& Target) {
  return Target.find_last_of("\\/:") + 1;  // npos + 1 is 0
}

// Name in upper case, as the file system compares names: each UTF-16 unit
// on its own, whatever the user's language.
std::string UpperCaseName(std::string_view Name) {
  std::wstring Wide = WideFromUtf8(Name);
  if (!Wide.empty())
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, Wide.data(),
                  static_cast<int>(Wide.size()), Wide.data(), static_cast<int>(Wide.size()),
                  nullptr, nullptr, 0);
  return Utf8FromWide(Wide);
}

// The bytes the temporary's name may have beside Target: a name's own
// limit, and what the whole path leaves of MAX_PATH, which the ...A calls
// keep to. A character takes at least one byte for each UTF-16 unit, so a
// name cut to these bytes fits in these units.
std::size_t RoomFor(const std::string& Target) {
  const std::wstring Wide = WideFromUtf8(Target);
  std::wstring Full(MAX_PATH * 2, L'\0');
  const DWORD Length =
      GetFullPathNameW(Wide.c_str(), static_cast<DWORD>(Full.size()), Full.data(), nullptr);
  if (Length == 0 || Length >= Full.size())
    return LongestEntryName;
  Full.resize(Length);
  const std::size_t Folder = Full.find_last_of(L"\\/") + 1;
  return Folder >= MAX_PATH - 1 ? 0 : std::min(LongestEntryName, MAX_PATH - 1 - Folder);
}

// Creates the hidden temporary for Target, only ever a new file; a name
// taken by now is followed by another, a few times.
HANDLE CreateTemporary(const std::string& Target, std::string* Temporary) {
  static std::random_device Random;
  const std::size_t Start = NameStart(Target);
  const std::size_t Room = RoomFor(Target);
  HANDLE File = INVALID_HANDLE_VALUE;
  for (int Attempt = 0; Attempt < 100 && File == INVALID_HANDLE_VALUE; ++Attempt) {
    TTemporaryRandom Letters;
    for (unsigned char& Letter : Letters)
      Letter = static_cast<unsigned char>(Random());
    *Temporary =
        Target.substr(0, Start) + TemporaryName(Target.substr(Start), UpperCaseName, Letters, Room);
    File = CreateFileA(Temporary->c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_DELETE, SecretFile(), CREATE_NEW,
                       FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (File == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
      break;
  }
  return File;
}

// A hidden file of one name that is neither a folder nor a link: what a
// temporary is. Another name (a hard link) makes it somebody's.
bool LooksLikeTemporary(HANDLE File) {
  BY_HANDLE_FILE_INFORMATION Information{};
  const DWORD Kept = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  return GetFileInformationByHandle(File, &Information) &&
         (Information.dwFileAttributes & Kept) == 0 &&
         (Information.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) && Information.nNumberOfLinks == 1;
}

// Removes the hidden files beside Target named as its temporaries (in any
// case) that nobody has open. The name is the mark here: a named stream,
// NTFS's mark on a file, is a file of its own beside it under Wine, where
// it would outlive the rename and be left over itself, and Wine keeps no
// temporary attribute. Opened exclusively, a file still written is
// refused; a link is neither followed nor removed. What cannot be removed
// stays, and is no reason to stop.
void RemoveLeftovers(const std::string& Target) {
  const std::size_t Start = NameStart(Target);
  const std::string Folder = Target.substr(0, Start), Name = Target.substr(Start);
  const std::size_t Room = RoomFor(Target);
  WIN32_FIND_DATAA Found{};
  // The system matches the pattern whatever the case.
  const HANDLE Search = FindFirstFileA((Folder + ".*").c_str(), &Found);
  if (Search == INVALID_HANDLE_VALUE)
    return;
  std::vector<std::string> Leftovers;
  do {
    if (IsTemporaryOf(Found.cFileName, Name, UpperCaseName, Room))
      Leftovers.push_back(Folder + Found.cFileName);
  } while (FindNextFileA(Search, &Found));
  FindClose(Search);
  for (const std::string& Leftover : Leftovers) {
    const HANDLE Opened = CreateFileA(Leftover.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (Opened == INVALID_HANDLE_VALUE)
      continue;
    const THandle File(Opened);
    FILE_DISPOSITION_INFO Disposition{TRUE};
    if (LooksLikeTemporary(File.get()))
      SetFileInformationByHandle(File.get(), FileDispositionInfo, &Disposition, sizeof Disposition);
  }
}

// Path made whole, as the system resolves it; Path itself when it cannot.
std::string FullPath(const std::string& Path) {
  const std::wstring Wide = WideFromUtf8(Path);
  std::wstring Full(GetFullPathNameW(Wide.c_str(), 0, nullptr, nullptr), L'\0');
  const DWORD Length =
      Full.empty()
          ? 0
          : GetFullPathNameW(Wide.c_str(), static_cast<DWORD>(Full.size()), Full.data(), nullptr);
  if (Length == 0 || Length >= Full.size())
    return Path;
  Full.resize(Length);
  return Utf8FromWide(Full);
}

class THandleFile : public TOpenFile {
 public:
  explicit THandleFile(HANDLE Handle) : Handle(Handle) {}

  std::optional<std::int64_t> Size() const override {
    LARGE_INTEGER Bytes{};
    if (!Handle || !GetFileSizeEx(Handle.get(), &Bytes))
      return std::nullopt;
    return Bytes.QuadPart;
  }

  HANDLE Held() const { return Handle.get(); }

  void Close() { Handle.reset(); }

 private:
  THandle Handle;
};

class THiddenFile : public TTemporaryFile {
 public:
  THiddenFile(HANDLE Handle, std::string Temporary, std::string Target)
      : File(Handle), Temporary(std::move(Temporary)), Target(std::move(Target)) {}

  std::optional<std::int64_t> Size() const override { return File.Size(); }

  // Moved while still open, so nobody takes it for a leftover first.
  bool Replace(std::string* Reason) override {
    // The target is an ordinary file again, no longer hidden.
    FILE_BASIC_INFO Basic{};
    Basic.FileAttributes = FILE_ATTRIBUTE_ARCHIVE;
    if (!SetFileInformationByHandle(File.Held(), FileBasicInfo, &Basic, sizeof Basic) ||
        !FlushFileBuffers(File.Held()) ||
        !MoveFileExA(Temporary.c_str(), Target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      const DWORD Error = GetLastError();
      Remove();
      return Fail(Reason, SystemReason(Error));
    }
    // Its size through its own handle, before anyone else may write there.
    Saved = TSettledTarget{FullPath(Target), true, File.Size().value_or(0)};
    File.Close();
    return true;
  }

  void Remove() override {
    if (!File.Held())
      return;
    File.Close();
    DeleteFileA(Temporary.c_str());  // already gone is as good
    Saved = TSettledTarget{FullPath(Target),
                           GetFileAttributesA(Target.c_str()) != INVALID_FILE_ATTRIBUTES, 0};
  }

  // A folder holding an open file cannot be moved on Windows: the target's
  // path is where the file stays.
  std::optional<TSettledTarget> Settled() const override { return Saved; }

  HANDLE Held() const { return File.Held(); }

 private:
  THandleFile File;
  std::string Temporary, Target;
  std::optional<TSettledTarget> Saved;
};

}  // namespace

void* HandleOf(const TOpenFile* File) {
  if (!File)
    return nullptr;
  if (const auto* Hidden = dynamic_cast<const THiddenFile*>(File))
    return Hidden->Held();
  return static_cast<const THandleFile*>(File)->Held();
}

std::unique_ptr<TOpenFile> OpenInputFile(const std::string& Target, std::string* Error) {
  const HANDLE File = CreateFileA(Target.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (File == INVALID_HANDLE_VALUE) {
    Fail(Error, OpenFailure(TRedirectionKind::Input, Target, GetLastError()));
    return nullptr;
  }
  return std::make_unique<THandleFile>(File);
}

std::unique_ptr<TOpenFile> OpenAppendFile(const std::string& Target, std::string* Error) {
  // Appending access alone: every write lands at the end, whoever else
  // writes there meanwhile.
  const HANDLE File =
      CreateFileA(Target.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, SecretFile(), OPEN_ALWAYS,
                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (File == INVALID_HANDLE_VALUE) {
    Fail(Error, OpenFailure(TRedirectionKind::Append, Target, GetLastError()));
    return nullptr;
  }
  return std::make_unique<THandleFile>(File);
}

std::unique_ptr<TTemporaryFile> OpenTemporaryFile(const std::string& Target, std::string* Error) {
  if (DWORD Refused = 0; !CheckReplaceable(Target, &Refused)) {
    Fail(Error, OpenFailure(TRedirectionKind::Output, Target, Refused));
    return nullptr;
  }
  RemoveLeftovers(Target);
  std::string Temporary;
  const HANDLE File = CreateTemporary(Target, &Temporary);
  if (File == INVALID_HANDLE_VALUE) {
    Fail(Error, OpenFailure(TRedirectionKind::Output, Target, GetLastError()));
    return nullptr;
  }
  return std::make_unique<THiddenFile>(File, std::move(Temporary), Target);
}
