// How a function that can fail says why. It answers false or, when it
// makes something, nothing or null, and never a nothing that means
// success. Why goes into its last parameter, a pointer, written only
// through Fail: one sentence a user can act on (std::string* Error), or,
// where the caller turns the failure into a code or a sentence of its own,
// which failure it was (an enum, an errno value, a record a forked child
// sends whole). The pointer may be null when the caller needs no why.
// Every such function is [[nodiscard]]: a failure ignored on purpose is
// cast to void, with a comment saying why. Nothing here throws for a
// failure it can name.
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

// The same for a failure told by its kind rather than by a sentence.
template <class TWhy>
bool Fail(TWhy* Failure, TWhy Why) {
  if (Failure)
    *Failure = std::move(Why);
  return false;
}
