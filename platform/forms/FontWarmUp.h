// Reads fontconfig's configuration and font lists on a thread of its own
// while Qt connects to the display, so that the first text a form measures
// does not wait for them (about a third of the start-up of a window with
// text goes to parsing fontconfig's XML files).
//
// It loads no font and touches no Qt object; Qt's font database still does
// all of its own work, only fontconfig finds itself initialized already.
// Without fontconfig among the loaded libraries it does nothing.
#pragma once

#include <thread>

class TFontWarmUp {
 public:
  TFontWarmUp();
  ~TFontWarmUp();
  TFontWarmUp(const TFontWarmUp&) = delete;
  TFontWarmUp& operator=(const TFontWarmUp&) = delete;

  // Returns once fontconfig is initialized (at once after the first call).
  void Wait();

 private:
  std::thread Worker;
};
