// The system's own words for a Win32 error code, made to end a sentence of
// command.com's: "Cannot open x.sql: " + SystemReason(Code) + ".".
#pragma once

#include <string>

// Subject stands in for the "%1" some of the system's sentences hold.
std::string SystemReason(unsigned long Code, const std::string& Subject = "");
