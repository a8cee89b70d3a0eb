// A client of the older kind, for the tests to give command.com: its words
// are the C runtime's split of the ANSI command line, the system's copy of
// the wide one in the code page the program runs in, which without a UTF-8
// manifest (it has none) is the system's: what cannot be written there
// comes as "?". Prints that code page, then each word in brackets, one a
// line, as the bytes it got.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  std::printf("code page %u\n", GetACP());
  for (int i = 1; i < argc; ++i)
    std::printf("[%s]\n", argv[i]);
  return 0;
}
