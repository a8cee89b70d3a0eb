#include "win32/commandcom/Redirections.h"

#include <windows.h>

#include <random>
#include <utility>

#include "win32/commandcom/SystemError.h"

namespace {

// The reason in cmd's words where it has some, naming the target as typed.
std::string OpenFailure(TRedirectionKind Kind, const std::string& Target, DWORD Code) {
  switch (Code) {
    case ERROR_FILE_NOT_FOUND:
      if (Kind == TRedirectionKind::Input)
        return FileNotFoundMessage(Target);
      return PathNotFoundMessage(Target);
    case ERROR_PATH_NOT_FOUND:
      return PathNotFoundMessage(Target);
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return Kind == TRedirectionKind::Input ? AccessDeniedMessage(Target)
                                             : WriteAccessDeniedMessage(Target);
    default:
      return CannotOpenMessage(Target, SystemReason(Code));
  }
}

// Files made here are this user's alone, as a dump holds the whole
// database: their access list names nobody else and inherits nothing from
// the folder. Without it (the token unreadable) they get the folder's.
class TSecretFiles {
 public:
  TSecretFiles() {
    HANDLE Token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &Token))
      return;
    DWORD Size = 0;
    GetTokenInformation(Token, TokenUser, nullptr, 0, &Size);
    User.resize(Size);
    const bool GotUser = GetTokenInformation(Token, TokenUser, User.data(), Size, &Size);
    CloseHandle(Token);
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
// after the whole dump has been written. 0 when it may go ahead.
DWORD CheckReplaceable(const std::string& Target, bool* Existed) {
  const DWORD Attributes = GetFileAttributesA(Target.c_str());
  if (Attributes == INVALID_FILE_ATTRIBUTES) {
    *Existed = false;
    const DWORD Code = GetLastError();
    return Code == ERROR_FILE_NOT_FOUND || Code == ERROR_PATH_NOT_FOUND ? 0 : Code;
  }
  *Existed = true;
  if (Attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
    return ERROR_ACCESS_DENIED;
  return 0;
}

// A name beside Target that nobody guesses ahead: ".NAME.XXXXXX".
std::string TemporaryFor(const std::string& Target) {
  static constexpr char Letters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::random_device Random;
  const std::size_t NameStart = Target.find_last_of("\\/:") + 1;  // npos + 1 is 0
  std::string Temporary = Target.substr(0, NameStart) + "." + Target.substr(NameStart) + ".";
  for (int i = 0; i < 6; ++i)
    Temporary += Letters[Random() % (sizeof Letters - 1)];
  return Temporary;
}

// Creates the hidden temporary for Target, only ever a new file; a name
// taken by now is followed by another, a few times.
HANDLE CreateTemporary(const std::string& Target, std::string* Temporary) {
  HANDLE File = INVALID_HANDLE_VALUE;
  for (int Attempt = 0; Attempt < 100 && File == INVALID_HANDLE_VALUE; ++Attempt) {
    *Temporary = TemporaryFor(Target);
    File = CreateFileA(Temporary->c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_DELETE, SecretFile(), CREATE_NEW,
                       FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (File == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
      break;
  }
  return File;
}

std::int64_t SizeOf(HANDLE File) {
  LARGE_INTEGER Size{};
  return GetFileSizeEx(File, &Size) ? Size.QuadPart : 0;
}

}  // namespace

TRedirectedFiles::TRedirectedFiles(TRedirectedFiles&& Other) noexcept
    : Input(Other.Input),
      Output(Other.Output),
      OutputStart(Other.OutputStart),
      OutputIsPending(Other.OutputIsPending),
      Pending(std::move(Other.Pending)) {
  Other.Input = Other.Output = nullptr;
  Other.OutputIsPending = false;
  Other.Pending.clear();
}

TRedirectedFiles::~TRedirectedFiles() {
  Discard();
  if (Input)
    CloseHandle(Input);
  if (Output && !OutputIsPending)
    CloseHandle(Output);
}

bool TRedirectedFiles::Commit(std::string* Error) {
  while (!Pending.empty()) {
    TPending& First = Pending.front();
    // The target is an ordinary file again, no longer hidden.
    FILE_BASIC_INFO Basic{};
    Basic.FileAttributes = FILE_ATTRIBUTE_ARCHIVE;
    DWORD Failed = 0;
    if (!SetFileInformationByHandle(First.Handle, FileBasicInfo, &Basic, sizeof Basic) ||
        !FlushFileBuffers(First.Handle))
      Failed = GetLastError();
    CloseHandle(First.Handle);
    if (Output == First.Handle) {
      Output = nullptr;
      OutputIsPending = false;
    }
    First.Handle = nullptr;
    if (!Failed && !MoveFileExA(First.Temporary.c_str(), First.Target.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      Failed = GetLastError();
    if (Failed) {
      *Error = CannotSaveMessage(First.Shown.Typed, SystemReason(Failed));
      Discard();
      return false;
    }
    Pending.erase(Pending.begin());
  }
  return true;
}

void TRedirectedFiles::Discard() {
  for (const TPending& Each : Pending) {
    if (Each.Handle)
      CloseHandle(Each.Handle);
    DeleteFileA(Each.Temporary.c_str());  // already gone is as good
    if (Each.Handle && Output == Each.Handle) {
      Output = nullptr;
      OutputIsPending = false;
    }
  }
  Pending.clear();
}

std::optional<TRedirectedFiles> OpenRedirections(const std::vector<TRedirection>& Redirections,
                                                 std::string* Error) {
  TRedirectedFiles Files;
  for (const TRedirection& Redirection : Redirections) {
    const std::string& Path = Redirection.Target;
    HANDLE File = INVALID_HANDLE_VALUE;
    bool Pending = false;
    switch (Redirection.Kind) {
      case TRedirectionKind::Input:
        File = CreateFileA(Path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        break;
      case TRedirectionKind::Append:
        // Appending access alone: every write lands at the end, whoever
        // else writes there meanwhile.
        File = CreateFileA(Path.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, SecretFile(), OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        break;
      case TRedirectionKind::Output: {
        bool Existed = false;
        if (const DWORD Refused = CheckReplaceable(Path, &Existed)) {
          *Error = OpenFailure(Redirection.Kind, Redirection.Target, Refused);
          return std::nullopt;
        }
        std::string Temporary;
        File = CreateTemporary(Path, &Temporary);
        if (File != INVALID_HANDLE_VALUE) {
          Files.Pending.push_back({Temporary, Path, {Redirection.Target, Existed}, File});
          Pending = true;
        }
        break;
      }
    }
    if (File == INVALID_HANDLE_VALUE) {
      *Error = OpenFailure(Redirection.Kind, Redirection.Target, GetLastError());
      return std::nullopt;
    }
    if (Redirection.Kind == TRedirectionKind::Input) {
      if (Files.Input)
        CloseHandle(Files.Input);
      Files.Input = File;
      continue;
    }
    if (Files.Output && !Files.OutputIsPending)
      CloseHandle(Files.Output);
    Files.Output = File;
    Files.OutputIsPending = Pending;
    Files.OutputStart = Pending ? 0 : SizeOf(File);
  }
  return Files;
}
