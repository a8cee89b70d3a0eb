#include <string>

#include "ShellApi.h"

std::string DescribeShellExecuteError(std::intptr_t Code, unsigned long LastError) {
  if (Code <= 32 && LastError == ERROR_FILENAME_EXCED_RANGE)
    return "The command line is longer than the system allows.";
  if (Code <= 32 && LastError == DBB_ERROR_NO_PRIVATE_FOLDER)
    return "No private memory-backed folder can hold the command: XDG_RUNTIME_DIR must name a "
           "folder of yours with mode 0700 on tmpfs, or /dev/shm must be usable.";
  if (Code <= 32 && LastError == DBB_ERROR_PRIVATE_FOLDER_NOT_WRITABLE)
    return "The private folder for the command cannot be written: neither XDG_RUNTIME_DIR nor "
           "/dev/shm takes a new folder.";
  switch (Code) {
    case 0:
      return "The system is out of memory or resources.";
    case 2:
      return "The program file was not found.";
    case 3:
      return "The folder to start the program in was not found.";
    case 5:
      return "Access to the program or its folder was denied.";
    case 8:
      return "There was not enough memory to start the program.";
    case 11:
      return "The program file is not a valid executable.";
    case 31:
      return "No program is associated with this operation.";
    default:
      if (Code > 32)
        return "The program was started.";
      return "The program could not be started (error " + std::to_string(Code) + ").";
  }
}
