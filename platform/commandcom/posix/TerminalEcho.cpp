/*
 * Asks tcgetattr for the echo flag; a pipe or file gives false.
 */
#include "commandcom/posix/TerminalEcho.h"

#include <termios.h>

bool HidesTyping(int Terminal) {
  termios Settings{};
  return tcgetattr(Terminal, &Settings) == 0 && (Settings.c_lflag & ECHO) == 0;
}
