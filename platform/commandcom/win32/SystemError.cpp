/*
 * Asks Windows for its message on an error code and trims the end, so that the caller's sentence
 * can go on after it.
 */
#include "commandcom/win32/SystemError.h"

#include <windows.h>

#include "commandcom/CommandMessages.h"

std::string SystemReason(unsigned long Code, const std::string& Subject) {
  char Text[512];
  // No arguments are passed, so IGNORE_INSERTS is needed to leave "%1" in the text for the
  // replacement below; on failure Length is 0 and Reason empty.
  const DWORD Length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, Code, 0, Text, sizeof Text, nullptr);
  std::string Reason(Text, Length);
  // "Access is denied.\r\n" becomes "Access is denied".
  while (!Reason.empty() && (Reason.back() == '.' || Reason.back() == ' ' ||
                             Reason.back() == '\r' || Reason.back() == '\n'))
    Reason.pop_back();
  if (Reason.empty())
    return UnnamedSystemReason(Code);
  if (const std::size_t Insert = Reason.find("%1"); Insert != std::string::npos)
    Reason.replace(Insert, 2, Subject);
  return Reason;
}
