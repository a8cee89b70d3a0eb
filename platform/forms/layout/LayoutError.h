// How the layout code stops at its first fault: the parser, the builder and
// the property readers throw TLayoutError, the line and one sentence, and
// only the two ways out of the layout code catch it, answering with it as a
// value: ParseLayout's result ("line <N>: <sentence>") and TForm::LoadLayout
// ("<SourceName> line <N>: <sentence>"). A fault deep in a property's value
// thus needs no answer passed back through every caller.
#pragma once

#include <string>
#include <utility>

struct TLayoutError {
  int Line = 0;
  std::string Message;  // one sentence without the line number

  // "line N: <Message>"
  std::string Text() const { return "line " + std::to_string(Line) + ": " + Message; }
};

[[noreturn]] inline void FailLayout(int Line, std::string Message) {
  throw TLayoutError{Line, std::move(Message)};
}
