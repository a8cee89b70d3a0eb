// How a function that can fail says why: it answers false, nothing or null,
// and puts one sentence a user can act on into std::string* Error. Error
// may be null when the caller needs no sentence, so a function writes it
// only through Fail, never through the pointer itself. Nothing here
// throws for a failure it can name.
#pragma once

#include <string>
#include <utility>

// Puts Sentence into *Error, when there is one, and answers false, so that
// a function answering bool can end with "return Fail(Error, ...);".
inline bool Fail(std::string* Error, std::string Sentence) {
  if (Error)
    *Error = std::move(Sentence);
  return false;
}
