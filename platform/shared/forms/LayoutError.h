// The one exception of the form toolkit: a stored layout that cannot be
// built. Its message is one sentence naming the layout file and line,
// e.g. "Unit1.dfm line 12: TLabel has no property 'Foo'".
#pragma once

#include <stdexcept>
#include <string>

class ELayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
