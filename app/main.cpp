// dbbackup: backs up one MySQL/MariaDB database through a window of five
// fields and a button.
#include <cstdio>
#include <string>

#include "app/Unit1.h"
#include "forms/Application.h"

int main(int argc, char* argv[]) {
  TApplication Application(argc, argv);
  Application.Initialize();
  std::string Error;
  if (!Application.CreateForm<TForm1>(&Error)) {
    // A broken stored layout is a fault of the build; say where and stop.
    std::fprintf(stderr, "%s\n", Error.c_str());
    return 1;
  }
  return Application.Run();
}
