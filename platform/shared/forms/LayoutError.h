// How the layout builder stops at its first fault: one sentence naming the
// layout file and line, e.g. "Unit1.dfm line 12: TLabel has no property
// 'Foo'". It never leaves the builder: TForm::LoadLayout answers with the
// sentence instead.
#pragma once

#include <stdexcept>
#include <string>

class ELayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
