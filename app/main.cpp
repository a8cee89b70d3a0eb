// dbbackup: backs up one MySQL/MariaDB database through a window of five
// fields and a button.
#include <cstdio>

#include "Application.h"
#include "LayoutError.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
  TApplication Application(argc, argv);
  try {
    Application.Initialize();
    Application.CreateForm<TForm1>();
  } catch (const ELayoutError& Error) {
    // A broken stored layout is a fault of the build; say where and stop.
    std::fprintf(stderr, "%s\n", Error.what());
    return 1;
  }
  return Application.Run();
}
