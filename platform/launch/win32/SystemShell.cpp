#include "launch/win32/SystemShell.h"

#include <shellapi.h>

HINSTANCE SystemShellExecuteW(HWND Window, const wchar_t* Operation, const wchar_t* File,
                              const wchar_t* Parameters, const wchar_t* Directory, int Show) {
  return ShellExecuteW(Window, Operation, File, Parameters, Directory, Show);
}
