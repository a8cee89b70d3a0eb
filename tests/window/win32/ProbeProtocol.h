// What WindowProbe.exe and its hook inside the examined program agree on.
#pragma once

#include <windows.h>

// The message posted to the form: the report goes by WM_COPYDATA to the
// window in its LPARAM.
inline constexpr wchar_t ProbeRequestName[] = L"dbbackup.window-probe.request";
// The WM_COPYDATA tag of a report.
inline constexpr ULONG_PTR ProbeReportTag = 0x44424250;  // "DBBP"
// The hook's module, beside WindowProbe.exe, and its exported procedure.
inline constexpr wchar_t ProbeHookModule[] = L"WindowProbeHook.dll";
inline constexpr char ProbeHookProcedure[] = "ProbeMessageHook";
