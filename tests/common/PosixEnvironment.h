// The POSIX calls on the environment that the portable tests use, made of
// the Windows C runtime's _putenv_s. The build puts this ahead of such a
// test's sources.
#pragma once

#include <stdlib.h>

inline int setenv(const char* Name, const char* Value, int Overwrite) {
  if (!Overwrite && getenv(Name))
    return 0;
  return _putenv_s(Name, Value);
}

// An empty value takes the variable out.
inline int unsetenv(const char* Name) { return _putenv_s(Name, ""); }
