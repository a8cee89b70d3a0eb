// The one small program the tests give command.com to run, under many
// names; what it does is chosen by the name it was started as:
//   args WORD...      prints each word in brackets, one a line, so empty
//                     words and blanks inside words show
//   status N          ends with status N
//   emit TEXT N [ERROR]
//                     prints TEXT and a line end, then ERROR and a line end
//                     on standard error when given, then ends with status N
//   both              prints a line on standard output, one on standard error
//   copyin            copies standard input to standard output
//   hang TEXT         prints TEXT, then "ready" on standard error, then
//                     waits for standard input to end
//   fill N            reads a line from standard input, prints N bytes "x",
//                     waits for standard input to end, then prints "an
//                     error line" on standard error
//   any other name    prints its folder's name and its file name
// Output is written as it is, "\n" without "\r". The words are the C
// runtime's split of the wide command line, in UTF-8: the ANSI copy of a
// line over 65,535 bytes comes cut.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "system/win32/WideText.h"

namespace {

void Print(FILE* Stream, const char* Text) {
  std::fputs(Text, Stream);
  std::fputc('\n', Stream);
  std::fflush(Stream);
}

int Main(int argc, char** argv) {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  char Path[MAX_PATH * 3] = "";
  GetModuleFileNameA(nullptr, Path, sizeof Path - 1);
  char* Name = std::strrchr(Path, '\\');
  *Name++ = '\0';
  const char* Slash = std::strrchr(Path, '\\');
  const char* Folder = Slash ? Slash + 1 : Path;
  const auto Is = [&](const char* Mode) {
    const std::size_t Length = std::strlen(Mode);
    return std::strncmp(Name, Mode, Length) == 0 && std::strcmp(Name + Length, ".exe") == 0;
  };
  if (Is("args")) {
    for (int i = 1; i < argc; ++i)
      std::printf("[%s]\n", argv[i]);
    return 0;
  }
  if (Is("status"))
    return argc > 1 ? std::atoi(argv[1]) : 0;
  if (Is("emit")) {
    Print(stdout, argc > 1 ? argv[1] : "");
    if (argc > 3)
      Print(stderr, argv[3]);
    return argc > 2 ? std::atoi(argv[2]) : 0;
  }
  if (Is("both")) {
    Print(stdout, "to-stdout");
    Print(stderr, "to-stderr");
    return 0;
  }
  const bool Copies = Is("copyin");
  if (Is("hang")) {
    Print(stdout, argc > 1 ? argv[1] : "");
    Print(stderr, "ready");
  } else if (Is("fill")) {
    char Line[64];
    if (!std::fgets(Line, sizeof Line, stdin))
      return 1;
    for (long Left = argc > 1 ? std::atol(argv[1]) : 0; Left > 0; --Left)
      std::fputc('x', stdout);
    std::fflush(stdout);
  } else if (!Copies) {
    std::printf("%s\\%s\n", Folder, Name);
    return 0;
  }
  char Buffer[4096];
  std::size_t Got;
  while ((Got = std::fread(Buffer, 1, sizeof Buffer, stdin)) > 0) {
    if (Copies)
      std::fwrite(Buffer, 1, Got, stdout);
  }
  if (Is("fill"))
    Print(stderr, "an error line");
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** Wide) {
  std::vector<std::string> Words;
  for (int i = 0; i < argc; ++i)
    Words.push_back(Utf8FromWide(Wide[i]));
  std::vector<char*> Argv;
  for (std::string& Word : Words)
    Argv.push_back(Word.data());
  Argv.push_back(nullptr);
  return Main(argc, Argv.data());
}
