// Whether a terminal shows what is typed. A program that reads a password
// turns the echo off while it waits for it (getpass, the MySQL clients'
// own prompt), and its prompt, written to the terminal itself, must stay
// readable until the answer comes.
#pragma once

// True when Terminal is a terminal whose echo is off.
bool HidesTyping(int Terminal);
