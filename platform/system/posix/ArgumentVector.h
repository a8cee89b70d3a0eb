// The array of C strings, ended by a null pointer, that execve takes for a
// program's arguments and for its environment. It owns the strings, so its
// pointers stay valid while it lives; it is built before fork, since a
// forked child may not allocate.
#pragma once

#include <string>
#include <utility>
#include <vector>

class TArgumentVector {
 public:
  explicit TArgumentVector(std::vector<std::string> Words) : Texts(std::move(Words)) {
    Pointers.reserve(Texts.size() + 1);
    for (std::string& Text : Texts)
      Pointers.push_back(Text.data());
    Pointers.push_back(nullptr);
  }
  // A copy's pointers would point into the original's strings.
  TArgumentVector(const TArgumentVector&) = delete;
  TArgumentVector& operator=(const TArgumentVector&) = delete;

  char* const* Data() const { return Pointers.data(); }

 private:
  std::vector<std::string> Texts;
  std::vector<char*> Pointers;
};
