// The end of what a program writes on its standard error, kept while it is
// relayed to the window as it comes, so that the note and the notice at a
// failed command's end can give the program's own last words, e.g.
//   mysqldump: Got error: 1045: "Access denied for user 'shop'@'127.0.0.1'
//   (using password: YES)" when trying to connect
// Only the last few kilobytes are kept, however much the program writes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class TErrorTail {
 public:
  // Data as it came, in any pieces.
  void Add(std::string_view Data);
  // The last line that holds more than blanks, finished or not, without
  // its line end and with control characters (an escape, a carriage
  // return) as blanks; empty when there is none.
  std::string LastLine() const;

 private:
  std::string Kept;
};
