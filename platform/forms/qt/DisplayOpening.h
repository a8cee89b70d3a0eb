// Qt opens the display while its application object is made, and aborts
// with advice to reinstall when it cannot. From a TDisplayOpening's making
// to its End(), Qt's messages are held back; should the display turn out
// to be out of reach, the program says so in one sentence a user can act
// on and exits 1. Any other failure keeps Qt's own words.
#pragma once

class TDisplayOpening {
 public:
  // ProgramFile: the program's path as started, named in the sentence.
  explicit TDisplayOpening(const char* ProgramFile);
  ~TDisplayOpening() { End(); }
  // Hands the held messages on to the handler there was before, which
  // takes the messages from then on.
  void End();
  TDisplayOpening(const TDisplayOpening&) = delete;
  TDisplayOpening& operator=(const TDisplayOpening&) = delete;

 private:
  bool Ended = false;
};
